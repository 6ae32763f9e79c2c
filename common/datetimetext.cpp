#include "common/datetimetext.h"

namespace {

std::string Two(int value) { return PadTwoDigits(std::to_string(value)); }

}  // namespace

std::string FormatDateTime(const platform::DateTime& time, int layout) {
  const std::string date = std::to_string(time.year) + "-" + Two(time.month) + "-" + Two(time.day);
  const std::string clock = Two(time.hour) + ":" + Two(time.minute) + ":" + Two(time.second);
  switch (layout) {
    case 0: return date + " " + clock;
    case 1: return clock;
    case 2: return date;
    case 3: return Two(time.month) + "-" + Two(time.day) + " " + clock;
    default:
      return std::to_string(time.year) + Two(time.month) + Two(time.day) + Two(time.hour) +
             Two(time.minute) + Two(time.second);
  }
}

std::string PadTwoDigits(std::string_view text, int width) {
  const int missing = width - static_cast<int>(text.size());
  return std::string(missing > 0 ? static_cast<size_t>(missing) : 0, '0') + std::string(text);
}
