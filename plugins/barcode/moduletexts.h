#pragma once
// Module texts of EAN-13 and UPC-A symbols: "1" for a bar module, "0" for a space module.
#include <array>
#include <string>
#include <string_view>

// Number sets A, B and C of the EAN/UPC symbology, indexed by digit.
extern const std::array<std::string_view, 10> LCodeTable;
extern const std::array<std::string_view, 10> GCodeTable;
extern const std::array<std::string_view, 10> RCodeTable;
// For each leading digit of an EAN-13 code: the set ("A" or "B") of each of digits 2 to 7.
extern const std::array<std::string_view, 10> EanParityPatterns;

// Guards and quiet zones; both complete symbols come to 112 modules.
namespace EanGuards {
constexpr std::string_view Start = "101";
constexpr std::string_view End = "101";
constexpr std::string_view Centre = "01010";
constexpr std::string_view EanLeftQuiet = "0000000000";
constexpr std::string_view EanRightQuiet = "0000000";
constexpr std::string_view UpcLeftQuiet = "000000000";
constexpr std::string_view UpcRightQuiet = "00000000";
}  // namespace EanGuards

// Set A code of the digit when the letter is exactly "A", otherwise its set B code.
std::string EanLetterCode(int digit, std::string_view letter);
// The 42 modules of digits 2 to 7, their sets chosen by the first digit.
std::string EanLeftHalf(int firstDigit, std::string_view digits);
// The 42 modules of digits 8 to 13; "" unless the text holds exactly six bytes.
std::string EanRightHalf(std::string_view digits);
std::string RCode(int digit);
// Set A (left) or set C (right) codes of every digit of the text, joined in order.
std::string UpcLeftHalf(std::string_view digits);
std::string UpcRightHalf(std::string_view digits);
