#pragma once
// Digit values of code texts and the GS1 modulo-10 check digits of EAN-13 and UPC-A.
#include <string_view>
#include <vector>

class QListWidget;

// One value per byte of the text: "0"-"9" give 0-9, every other byte gives 0.
std::vector<int> CodeDigits(std::string_view code);
// The value of the last byte of the text; 0 for an empty text or a non-digit.
int LastDigitValue(std::string_view text);
// Check digit of the 12 leading digits of an EAN-13 code; 0 unless exactly 12 bytes.
int Ean13CheckDigit(std::string_view code);
// Check digit of the 11 leading digits of a UPC-A code; 0 unless exactly 11 bytes.
int UpcACheckDigit(std::string_view code);
// True when a typed code of 12 (UPC-A) or 13 (EAN-13) bytes is all digits and ends in the
// check digit of the others. A blank or a letter O for a zero makes the code wrong, although
// the check digit routines count such a byte as 0.
bool HasValidCheckDigit(std::string_view code);
// Gives every item of a check list box the same check state.
void SetAllItemsChecked(QListWidget& list, bool checked);
