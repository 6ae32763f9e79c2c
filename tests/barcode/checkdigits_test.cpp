#include "plugins/barcode/checkdigits.h"

#include <QListWidget>
#include <gtest/gtest.h>

TEST(CheckDigits, CodeDigitsGivesOneValuePerByte) {
  EXPECT_EQ(CodeDigits(""), std::vector<int>{});
  EXPECT_EQ(CodeDigits("0129"), (std::vector<int>{0, 1, 2, 9}));
  EXPECT_EQ(CodeDigits("1a 中+"), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(LastDigitValue(""), 0);
  EXPECT_EQ(LastDigitValue("127"), 7);
  EXPECT_EQ(LastDigitValue("12x"), 0);
}

TEST(CheckDigits, Table) {
  struct Case {
    const char* digits;
    int ean13;
    int upcA;
  };
  const Case cases[] = {
      {"690123456790", 8, 0},   // 6901234567908
      {"400638133393", 1, 0},   // 4006381333931
      {"590123412345", 7, 0},   // 5901234123457
      {"000000000000", 0, 0},
      {"69012345679A", 8, 0},   // a letter counts as 0
      {"6901234567908", 0, 0},  // 13 digits: wrong length for both
      {"", 0, 0},
      {"03600029145", 0, 2},    // 036000291452
      {"01234567890", 0, 5},    // 012345678905
      {"7251005602", 0, 0},     // 10 digits
      {"A3600029145", 0, 2},    // a letter in place of a 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Ean13CheckDigit(c.digits), c.ean13) << c.digits;
    EXPECT_EQ(UpcACheckDigit(c.digits), c.upcA) << c.digits;
  }
}

TEST(CheckDigits, DoubleByteCharacterCountsAsTwoZeroBytes) {
  // Twelve characters, thirteen bytes: not an EAN-13 prefix.
  EXPECT_EQ(Ean13CheckDigit("69012345678中"), 0);
  // Eleven bytes, the character as two zeros.
  EXPECT_EQ(UpcACheckDigit("036000291中"), UpcACheckDigit("03600029100"));
  EXPECT_NE(UpcACheckDigit("036000291中"), 0);
}

TEST(CheckDigits, ATypedCodeHoldsOnlyDigitsAndItsCheckDigit) {
  struct Case {
    const char* code;
    bool valid;
  };
  const Case cases[] = {
      {"6901234567908", true},   {"036000291452", true},   {"6901234567909", false},
      {"036000291453", false},   {"69O1234567908", false},  // letter O for a zero
      {"            ", false},   {" 36000291452", false},   {"69012345679中", false},
      {"690123456790A", false},  {"69012345679", false},    {"69012345679080", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(HasValidCheckDigit(c.code), c.valid) << c.code;
}

TEST(CheckDigits, SetAllItemsChecked) {
  QListWidget list;
  SetAllItemsChecked(list, true);  // empty: nothing to do
  for (const char* text : {"a", "b", "c"}) {
    auto* item = new QListWidgetItem(QString::fromLatin1(text), &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  list.item(1)->setCheckState(Qt::Checked);
  SetAllItemsChecked(list, true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.item(i)->checkState(), Qt::Checked);
  SetAllItemsChecked(list, false);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list.item(i)->checkState(), Qt::Unchecked);
}
