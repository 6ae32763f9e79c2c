#pragma once
// Numbers read from texts and written back: the amount box, the service's answer, the result.
#include <optional>
#include <string>
#include <string_view>

// The number a text begins with: blanks, an optional sign, half-width digits with an optional
// decimal point and exponent. Nothing when the text does not begin with a number.
std::optional<double> LeadingNumber(std::string_view text);
// The same, 0 when the text does not begin with a number.
double TextToNumber(std::string_view text);
// Its integer part, toward zero, limited to the int range.
int TextToInteger(std::string_view text);

// The value rounded (half away from zero) to `places` decimals, 0 to 9, with comma thousands
// separators: 1234.5 with 2 places is "1,234.50".
std::string FormatNumber(double value, int places);

// The amount in Chinese money words, rounded to the fen: "一千零五元三角", "零元整", "负五分";
// "溢出" beyond 999999999999999 either way.
std::string MoneyWords(double value);
