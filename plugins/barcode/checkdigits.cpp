/*
 * Computes and verifies modulo-10 check digits from a sum of digits weighted 1 and 3 in turn.
 * EAN-13 and UPC-A share that sum and differ in the first weight and the length accepted.
 * HasValidCheckDigit chooses between them by length and compares the result with the code's last
 * digit.
 */
#include "plugins/barcode/checkdigits.h"

#include <QListWidget>

#include <algorithm>
#include <string>

namespace {

int DigitValue(char byte) { return byte >= '0' && byte <= '9' ? byte - '0' : 0; }

// Weights alternate from the leftmost digit: firstWeight, then the other of 1 and 3.
int Modulo10CheckDigit(std::string_view code, int firstWeight) {
  const std::vector<int> digits = CodeDigits(code);
  int total = 0;
  // 4 - firstWeight swaps 1 and 3. For 400638133393 starting with 1, the sum is 20 + 3 * 23 = 89,
  // which gives check digit 1.
  for (size_t i = 0; i < digits.size(); ++i) total += digits[i] * (i % 2 == 0 ? firstWeight : 4 - firstWeight);
  const int check = 10 - LastDigitValue(std::to_string(total));
  // A total ending in 0 gives 10, which stands for the digit 0.
  return check == 10 ? 0 : check;
}

}  // namespace

std::vector<int> CodeDigits(std::string_view code) {
  std::vector<int> digits;
  digits.reserve(code.size());
  for (char byte : code) digits.push_back(DigitValue(byte));
  return digits;
}

int LastDigitValue(std::string_view text) { return text.empty() ? 0 : DigitValue(text.back()); }

int Ean13CheckDigit(std::string_view code) { return code.size() == 12 ? Modulo10CheckDigit(code, 1) : 0; }

int UpcACheckDigit(std::string_view code) { return code.size() == 11 ? Modulo10CheckDigit(code, 3) : 0; }

bool HasValidCheckDigit(std::string_view code) {
  if (code.size() != 12 && code.size() != 13) return false;
  if (!std::ranges::all_of(code, [](char byte) { return byte >= '0' && byte <= '9'; })) return false;
  const std::string_view body = code.substr(0, code.size() - 1);
  return (code.size() == 13 ? Ean13CheckDigit(body) : UpcACheckDigit(body)) == LastDigitValue(code);
}

void SetAllItemsChecked(QListWidget& list, bool checked) {
  const int count = list.count();
  for (int i = 0; i < count; ++i) list.item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}
