#include "plugins/barcode/moduletexts.h"

#include <gtest/gtest.h>

namespace {

// The published tables, written as the bar/space widths of each set A character and as the
// set letters of EAN-13's leading digit; sets B and C follow from set A by definition.
const char* const kSetAWidths[10] = {"3211", "2221", "2122", "1411", "1132",
                                     "1231", "1114", "1312", "1213", "3112"};
const char* const kLeadingDigitSets[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                           "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

std::string ModulesFromWidths(const std::string& widths, char first) {
  std::string modules;
  char module = first;
  for (char width : widths) {
    modules.append(width - '0', module);
    module = module == '0' ? '1' : '0';
  }
  return modules;
}

std::string Inverted(std::string modules) {
  for (char& m : modules) m = m == '0' ? '1' : '0';
  return modules;
}

}  // namespace

TEST(ModuleTexts, CodeSetsAreThePublishedOnes) {
  for (int digit = 0; digit < 10; ++digit) {
    SCOPED_TRACE(digit);
    const std::string setA = ModulesFromWidths(kSetAWidths[digit], '0');
    const std::string setC = Inverted(setA);
    const std::string setB(setC.rbegin(), setC.rend());
    EXPECT_EQ(LCodeTable[digit], setA);
    EXPECT_EQ(GCodeTable[digit], setB);
    EXPECT_EQ(RCodeTable[digit], setC);
    EXPECT_EQ(EanParityPatterns[digit], kLeadingDigitSets[digit]);
    EXPECT_EQ(RCode(digit), setC);
  }
}

TEST(ModuleTexts, GuardsMakeBothSymbols112ModulesWide) {
  using namespace EanGuards;
  EXPECT_EQ(Start, "101");
  EXPECT_EQ(End, "101");
  EXPECT_EQ(Centre, "01010");
  EXPECT_EQ(EanLeftQuiet.size() + Start.size() + 42 + Centre.size() + 42 + End.size() + EanRightQuiet.size(), 112u);
  EXPECT_EQ(UpcLeftQuiet.size() + Start.size() + 84 + Centre.size() + End.size() + UpcRightQuiet.size(), 112u);
  EXPECT_EQ(EanLeftQuiet.find('1'), std::string_view::npos);
  EXPECT_EQ(UpcRightQuiet.find('1'), std::string_view::npos);
}

TEST(ModuleTexts, LetterCodeTakesSetAOnlyForExactlyA) {
  EXPECT_EQ(EanLetterCode(3, "A"), "0111101");
  for (const char* letter : {"B", "a", "", "AB", "C"}) {
    EXPECT_EQ(EanLetterCode(3, letter), "0100001") << letter;
  }
}

TEST(ModuleTexts, Halves) {
  // Leading digit 0: all of set A.
  EXPECT_EQ(EanLeftHalf(0, "123456"), UpcLeftHalf("123456"));
  // Leading digit 6: A B B B A A.
  EXPECT_EQ(EanLeftHalf(6, "901234"), std::string(LCodeTable[9]) + std::string(GCodeTable[0]) +
                                          std::string(GCodeTable[1]) + std::string(GCodeTable[2]) +
                                          std::string(LCodeTable[3]) + std::string(LCodeTable[4]));
  EXPECT_EQ(EanRightHalf("567908").size(), 42u);
  EXPECT_EQ(EanRightHalf("567908"), UpcRightHalf("567908"));
  EXPECT_EQ(EanRightHalf("56790"), "");
  EXPECT_EQ(EanRightHalf("5679081"), "");
  EXPECT_EQ(UpcLeftHalf("7"), LCodeTable[7]);
  EXPECT_EQ(UpcRightHalf("2"), RCodeTable[2]);
  // A non-digit byte is digit 0.
  EXPECT_EQ(EanRightHalf("5x7908"), EanRightHalf("507908"));
  EXPECT_EQ(UpcLeftHalf("1-3"), UpcLeftHalf("103"));
}
