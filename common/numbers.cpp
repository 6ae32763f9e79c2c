#include "common/numbers.h"

#include "platform/ini.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

template <typename Int, typename Wide>
Int Clamped(Wide value) {
  return static_cast<Int>(std::clamp<Wide>(value, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

}  // namespace

std::int64_t TruncatedInt64(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max();
  std::int64_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    const int digit = text[i] - '0';
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return negative ? -value : value;
}

int TruncatedInt32(std::string_view text) { return Clamped<int>(TruncatedInt64(text)); }

int TruncatedRealInt32(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const double number = PlainNumber(text);
  if (!std::isfinite(number)) return 0;
  return Clamped<int>(std::trunc(number));
}

double PlainNumber(std::string_view text) {
  double number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

std::optional<double> LeadingNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  const size_t begin = at;
  size_t digits = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && IsDigit(text[at]); ++at) ++digits;
  }
  if (digits == 0) return std::nullopt;
  // An exponent counts only with digits of its own.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+')) ++exponent;
    if (exponent < text.size() && IsDigit(text[exponent])) {
      for (at = exponent; at < text.size() && IsDigit(text[at]); ++at) {}
    }
  }
  double value = 0;
  const auto parsed = std::from_chars(text.data() + begin, text.data() + at, value);
  if (parsed.ec != std::errc()) return 0;  // beyond what a double holds
  return negative ? -value : value;
}

double LeadingNumberOrZero(std::string_view text) { return LeadingNumber(text).value_or(0); }

int LeadingNumberInt32(std::string_view text) { return Clamped<int>(std::trunc(LeadingNumberOrZero(text))); }

long long LeadingInteger(std::string_view text) { return std::strtoll(std::string(text).c_str(), nullptr, 10); }

int LeadingInt32(std::string_view text) { return Clamped<int>(LeadingInteger(text)); }

long long PositiveSetting(std::string_view section, std::string_view key, long long fallback) {
  const long long value = LeadingInteger(platform::ReadSetting(section, key, std::to_string(fallback)));
  return value > 0 ? value : fallback;
}
