#include "platform/datetimeparse.h"

namespace platform {
namespace {

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool Number(int& value, int maxDigits) {
    size_t digits = 0;
    value = 0;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9' && digits < size_t(maxDigits)) {
      value = value * 10 + (text_[at_++] - '0');
      ++digits;
    }
    return digits > 0;
  }
  bool Separator(std::string_view allowed) {
    if (at_ >= text_.size() || allowed.find(text_[at_]) == std::string_view::npos) return false;
    ++at_;
    return true;
  }
  bool Blanks() {
    const size_t start = at_;
    while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    return at_ > start;
  }
  bool AtEnd() const { return at_ == text_.size(); }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

DateTime TextToDateTime(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Reader reader(text);
  DateTime time;
  if (!reader.Number(time.year, 4) || !reader.Separator("-/") || !reader.Number(time.month, 2) ||
      !reader.Separator("-/") || !reader.Number(time.day, 2))
    return {};
  if (reader.Blanks() && !reader.AtEnd()) {
    if (!reader.Number(time.hour, 2) || !reader.Separator(":") || !reader.Number(time.minute, 2)) return {};
    if (reader.Separator(":") && !reader.Number(time.second, 2)) return {};
  }
  const bool valid = reader.AtEnd() && time.year >= 100 && time.month >= 1 && time.month <= 12 &&
                     time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) && time.hour <= 23 &&
                     time.minute <= 59 && time.second <= 59;
  return valid ? time : DateTime{};
}

}  // namespace platform
