#include "plugins/barcode/moduletexts.h"

#include "plugins/barcode/checkdigits.h"

const std::array<std::string_view, 10> LCodeTable = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011"};
const std::array<std::string_view, 10> GCodeTable = {
    "0100111", "0110011", "0011011", "0100001", "0011101",
    "0111001", "0000101", "0010001", "0001001", "0010111"};
const std::array<std::string_view, 10> RCodeTable = {
    "1110010", "1100110", "1101100", "1000010", "1011100",
    "1001110", "1010000", "1000100", "1001000", "1110100"};
const std::array<std::string_view, 10> EanParityPatterns = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

namespace {

bool IsDigit(int digit) { return digit >= 0 && digit <= 9; }

std::string JoinCodes(std::string_view digits, const std::array<std::string_view, 10>& table) {
  std::string modules;
  for (int digit : CodeDigits(digits)) modules += table[digit];
  return modules;
}

}  // namespace

std::string EanLetterCode(int digit, std::string_view letter) {
  if (!IsDigit(digit)) return {};
  return std::string(letter == "A" ? LCodeTable[digit] : GCodeTable[digit]);
}

std::string EanLeftHalf(int firstDigit, std::string_view digits) {
  if (!IsDigit(firstDigit)) return {};
  const std::string_view pattern = EanParityPatterns[firstDigit];
  const std::vector<int> values = CodeDigits(digits);
  std::string modules;
  for (size_t i = 0; i < values.size() && i < pattern.size(); ++i) {
    modules += EanLetterCode(values[i], pattern.substr(i, 1));
  }
  return modules;
}

std::string EanRightHalf(std::string_view digits) {
  if (digits.size() != 6) return {};
  return JoinCodes(digits, RCodeTable);
}

std::string RCode(int digit) { return IsDigit(digit) ? std::string(RCodeTable[digit]) : std::string(); }

std::string UpcLeftHalf(std::string_view digits) { return JoinCodes(digits, LCodeTable); }

std::string UpcRightHalf(std::string_view digits) { return JoinCodes(digits, RCodeTable); }
