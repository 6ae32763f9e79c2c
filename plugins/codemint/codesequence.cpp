#include "plugins/codemint/codesequence.h"

#include "platform/files.h"
#include "plugins/barcode/checkdigits.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The counter after c: five digits, 99999 wraps to 0.
int NextCounter(int counter) { return counter >= 0 && counter < 99999 ? counter + 1 : 0; }

template <class CheckDigit>
void Sequence(const char* bodyFormat, int lead, int manufacturer, int counter, int count, TextArray& codes,
              const EachCode& eachCode, CheckDigit checkDigit) {
  count = std::min(count, kMaxRunCodes);
  codes.reserve(codes.size() + static_cast<size_t>(std::max(count, 0)));
  char body[32];
  for (int i = 0; i < count; ++i) {
    if (eachCode) eachCode();
    counter = NextCounter(counter);
    const int length = std::snprintf(body, sizeof body, bodyFormat, lead, manufacturer, counter);
    std::string code(body, static_cast<size_t>(length));
    code += static_cast<char>('0' + checkDigit(code));
    codes.push_back(std::move(code));
  }
}

}  // namespace

void EanSequence(int country, int manufacturer, int counter, int count, TextArray& codes,
                 const EachCode& eachCode) {
  Sequence("%03d%04d%05d", country, manufacturer, counter, count, codes, eachCode, Ean13CheckDigit);
}

void UpcSequence(int digit, int manufacturer, int counter, int count, TextArray& codes, const EachCode& eachCode) {
  Sequence("%d%05d%05d", digit, manufacturer, counter, count, codes, eachCode, UpcACheckDigit);
}

// The same bytes AppendUsedStart keeps, searched byte by byte: the entries are ASCII, and a start
// recorded after damage (a NUL, a stray GBK lead byte) must be found again.
bool UsedStartContains(std::string_view start, std::string_view path, bool exact) {
  const std::string text = platform::ReadWholeFile(path);
  if (exact) return text == start;
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return !start.empty() && std::search(text.begin(), text.end(), start.begin(), start.end(),
                                       [&](char a, char b) { return fold(a) == fold(b); }) != text.end();
}

// The file's bytes, not its text up to a NUL: a damaged file must not lose what follows one.
void AppendUsedStart(std::string_view line, std::string_view path) {
  platform::WriteWholeFile(path, platform::ReadWholeFile(path) + std::string(line));
}

bool IsDigitText(std::string_view text, size_t length) {
  return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string WithThousands(std::int64_t value) {
  const std::string digits = std::to_string(value);
  const size_t first = digits[0] == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, first);
  for (size_t i = first; i < digits.size(); ++i) {
    if (i > first && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string SecondsText(std::int64_t milliseconds) {
  std::string text = std::to_string(milliseconds / 1000);
  if (const std::int64_t rest = milliseconds % 1000) {
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(rest < 0 ? -rest : rest));
    text += fraction;
    while (text.back() == '0') text.pop_back();
  }
  return text;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum;
  if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                       : std::numeric_limits<std::int64_t>::min();
  return sum;
}
