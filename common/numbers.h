#pragma once
// Numbers read from texts. Each reading has its own rule about blanks, signs, fractions and what
// a text without a number gives; callers pick the one whose rule they rely on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Blanks (space, tab), a sign, digits; what follows ends the number, so a fraction never changes
// it; no digits give 0. Held at the limits instead of overflowing.
std::int64_t TruncatedInt64(std::string_view text);
int TruncatedInt32(std::string_view text);

// Spaces and line breaks, a "+", then a decimal number with fraction and exponent, truncated
// toward zero and held in the int range; no number, or one beyond what a double holds, gives 0.
int TruncatedRealInt32(std::string_view text);

// A decimal number with fraction and exponent right at the start (a "-" but no blank or "+"
// before it); 0 when there is none.
double PlainNumber(std::string_view text);

// The number a text begins with: blanks (space, tab), an optional sign, half-width digits with an
// optional decimal point and exponent. Nothing when the text does not begin with a number.
std::optional<double> LeadingNumber(std::string_view text);
// The same, 0 when the text does not begin with a number.
double LeadingNumberOrZero(std::string_view text);
// Its integer part, toward zero, limited to the int range.
int LeadingNumberInt32(std::string_view text);

// The C library's reading: white space, a sign, digits; no digits give 0. Held at the limits of
// the type instead of wrapping.
long long LeadingInteger(std::string_view text);
int LeadingInt32(std::string_view text);

// A whole-number setting of the program's settings file; the fallback when it is missing, not a
// number or not above 0.
long long PositiveSetting(std::string_view section, std::string_view key, long long fallback);
