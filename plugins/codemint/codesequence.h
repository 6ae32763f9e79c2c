#pragma once
// Runs of consecutive EAN-13 and UPC-A codes, the used-start files that keep a start code from
// being handed out twice, and the number texts of the generator's boxes and totals.
#include "common/text.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// One code per product counter value: a larger count would list codes twice.
constexpr int kMaxRunCodes = 100000;

// Called after every code of a run, so the window can serve its events now and then.
using EachCode = std::function<void()>;

// Appends `count` EAN-13 codes: the country as 3 digits, the manufacturer as 4 digits, the five
// counter digits following `counter` (99999 is followed by 00000) and the check digit. A count
// of 0 or less appends nothing; counts above kMaxRunCodes make kMaxRunCodes codes.
void EanSequence(int country, int manufacturer, int counter, int count, TextArray& codes,
                 const EachCode& eachCode = {});
// The same for UPC-A: the number-system digit, the manufacturer as 5 digits, the counter.
void UpcSequence(int digit, int manufacturer, int counter, int count, TextArray& codes,
                 const EachCode& eachCode = {});

// Whether the used-start file holds the start code: the whole file equals it (exact), or it
// occurs anywhere in the file's bytes, ASCII letter case ignored. A missing file holds nothing.
bool UsedStartContains(std::string_view start, std::string_view path, bool exact = false);
// Appends the line to the file, creating it.
void AppendUsedStart(std::string_view line, std::string_view path);

// A box text a run can use as it stands: exactly `length` ASCII digits.
bool IsDigitText(std::string_view text, size_t length);
// 12345 as "12,345".
std::string WithThousands(std::int64_t value);
// Milliseconds as seconds in the shortest decimal form: 312 gives "0.312", 1500 "1.5".
std::string SecondsText(std::int64_t milliseconds);
// a + b, held at the limits instead of overflowing.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b);
