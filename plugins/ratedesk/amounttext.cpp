#include "plugins/ratedesk/amounttext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kMaxPlaces = 9;
constexpr double kLargestInWords = 999999999999999.0;

// A value as decimal digits, rounded to a number of places.
struct Decimal {
  bool negative = false;
  std::string whole;     // at least one digit
  std::string fraction;  // exactly the places asked for
};

// Rounds the shortest decimal text of the value, so that 2.675 (stored a little below) still
// rounds up as it reads.
Decimal RoundedDecimal(double value, int places) {
  if (!std::isfinite(value)) value = 0;
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
  const std::string text(buffer, written.ptr);
  const size_t point = text.find('.');
  Decimal decimal;
  decimal.whole = text.substr(0, point);
  decimal.fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
  const bool roundUp = decimal.fraction.size() > static_cast<size_t>(places) && decimal.fraction[places] >= '5';
  decimal.fraction.resize(places, '0');
  if (roundUp) {
    std::string digits = decimal.whole + decimal.fraction;
    int at = static_cast<int>(digits.size()) - 1;
    for (; at >= 0 && digits[at] == '9'; --at) digits[at] = '0';
    if (at < 0) digits.insert(digits.begin(), '1');
    else ++digits[at];
    decimal.whole = digits.substr(0, digits.size() - places);
    decimal.fraction = digits.substr(digits.size() - places);
  }
  const auto nonZero = [](const std::string& digits) {
    return std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
  };
  decimal.negative = value < 0 && (nonZero(decimal.whole) || nonZero(decimal.fraction));
  return decimal;
}

constexpr const char* kNumerals[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
constexpr const char* kPlaceUnits[] = {"", "十", "百", "千"};

// One four-digit group (1..9999). Zeros inside it read as one "零", trailing zeros not at all;
// a group that opens the amount reads 10..19 as "十" .. "十九".
std::string GroupWords(int group, bool opensAmount) {
  std::string words;
  bool started = false, zeroPending = false;
  for (int place = 3, divisor = 1000; place >= 0; --place, divisor /= 10) {
    const int digit = group / divisor % 10;
    if (digit == 0) {
      zeroPending = started;
      continue;
    }
    if (zeroPending) words += "零";
    zeroPending = false;
    if (!(opensAmount && !started && place == 1 && digit == 1)) words += kNumerals[digit];
    words += kPlaceUnits[place];
    started = true;
  }
  return words;
}

// 1..999999999999999 in groups of four digits: 万 after the second group, 亿 after the third,
// 万 again (as 万亿) after the fourth. A group that is all zeros, or that starts with a zero after
// a higher group, gives one "零" before the next digit read.
std::string WholeWords(std::uint64_t value) {
  constexpr const char* kGroupUnits[] = {"", "万", "亿", "万"};
  int groups[4];
  for (int& group : groups) {
    group = static_cast<int>(value % 10000);
    value /= 10000;
  }
  std::string words;
  bool zeroPending = false;
  for (int index = 3; index >= 0; --index) {
    const int group = groups[index];
    const bool written = !words.empty();
    if (group == 0) {
      zeroPending = written;
      if (index == 2 && written) words += "亿";  // 一万亿: the 亿 belongs to the group above
      continue;
    }
    if (written && (zeroPending || group < 1000)) words += "零";
    words += GroupWords(group, !written);
    words += kGroupUnits[index];
    zeroPending = false;
  }
  return words;
}

}  // namespace

std::string FormatNumber(double value, int places) {
  places = std::clamp(places, 0, kMaxPlaces);
  const Decimal decimal = RoundedDecimal(value, places);
  std::string text = decimal.negative ? "-" : "";
  for (size_t i = 0; i < decimal.whole.size(); ++i) {
    if (i > 0 && (decimal.whole.size() - i) % 3 == 0) text += ',';
    text += decimal.whole[i];
  }
  if (places > 0) text += "." + decimal.fraction;
  return text;
}

std::string MoneyWords(double value) {
  if (!std::isfinite(value) || std::fabs(value) > kLargestInWords) return "溢出";
  const Decimal decimal = RoundedDecimal(value, 2);
  const std::uint64_t whole = std::stoull(decimal.whole);
  const int jiao = decimal.fraction[0] - '0';
  const int fen = decimal.fraction[1] - '0';
  std::string words = decimal.negative ? "负" : "";
  if (whole > 0) words += WholeWords(whole) + "元";
  if (jiao == 0 && fen == 0) return words + (whole > 0 ? "整" : "零元整");
  if (jiao > 0) words += std::string(kNumerals[jiao]) + "角";
  if (fen > 0) words += std::string(whole > 0 && jiao == 0 ? "零" : "") + kNumerals[fen] + "分";
  return words;
}
