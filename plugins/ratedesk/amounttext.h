#pragma once
// Numbers read from texts and written back: the amount box, the service's answer, the result.
#include <string>
#include <string_view>

// The value rounded (half away from zero) to `places` decimals, 0 to 9, with comma thousands
// separators: 1234.5 with 2 places is "1,234.50".
std::string FormatNumber(double value, int places);

// The amount in Chinese money words, rounded to the fen: "一千零五元三角", "零元整", "负五分";
// "溢出" beyond 999999999999999 either way.
std::string MoneyWords(double value);
