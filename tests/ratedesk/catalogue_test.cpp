// The currency catalogue and the number texts of the calculator.
#include "plugins/ratedesk/amounttext.h"
#include "plugins/ratedesk/currencycatalog.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <set>

using testsupport::Readable;

namespace {

// Splits at CR LF and keeps the text after the last one as a line too. A closing CR LF would
// therefore add an empty line, and an empty catalogue gives one empty line.
std::vector<std::string> CatalogueLines() {
  std::vector<std::string> lines;
  const std::string& catalog = CurrencyCatalog();
  for (size_t at = 0;;) {
    const size_t end = catalog.find("\r\n", at);
    lines.push_back(catalog.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) return lines;
    at = end + 2;
  }
}

// Counts from the end, so "美元(USD)" gives "USD" and a name with brackets of its own, such as
// "印度尼西亚卢比(盾)(IDR)", still gives "IDR". A line under four bytes would make substr throw.
std::string Code(const std::string& line) { return line.substr(line.size() - 4, 3); }
bool Marked(const std::string& line) { return line.rfind("●", 0) == 0; }
// The mark takes two bytes in the encoding these texts are compiled to; in UTF-8 it would be
// three.
std::string Unmarked(const std::string& line) { return Marked(line) ? line.substr(2) : line; }

}  // namespace

TEST(CurrencyCatalog, TwoBlocksOf147LinesWith18Marks) {
  const std::vector<std::string> lines = CatalogueLines();
  // 2 × 147 lines. This must be an ASSERT, as the fixed indexes further down rely on it.
  ASSERT_EQ(lines.size(), 294u);
  EXPECT_EQ(CurrencyCatalog().find('\n'), CurrencyCatalog().find("\r\n") + 1);
  EXPECT_NE(CurrencyCatalog().substr(CurrencyCatalog().size() - 2), "\r\n");

  std::vector<std::string> marked;
  std::set<std::string> codes;
  for (const std::string& line : lines) {
    SCOPED_TRACE(Readable(line));
    // Six bytes are a one-byte name plus a code in brackets. The check guards the index size - 5
    // and the call of Code below.
    ASSERT_GE(line.size(), 6u);
    EXPECT_EQ(line[line.size() - 5], '(');
    EXPECT_EQ(line.back(), ')');
    if (Marked(line)) marked.push_back(line);
    codes.insert(Code(line));
  }
  // In catalogue order: nine marks from block 1, then nine from block 2, so a currency marked in
  // both, such as HKD, appears twice.
  const std::vector<std::string> expectedMarks = {
      "●人民币(CNY)", "●港元(HKD)", "●澳门元(MOP)", "●台币(TWD)", "●欧元(EUR)", "●英镑(GBP)",
      "●澳元(AUD)", "●韩元(KRW)", "●日元(JPY)", "●港元(HKD)", "●台币(TWD)", "●美元(USD)",
      "●英镑(GBP)", "●澳元(AUD)", "●韩元(KRW)", "●日元(JPY)", "●俄罗斯卢布(RUB)", "●泰国铢(THB)"};
  EXPECT_EQ(marked, expectedMarks);
  // The 138 shared codes plus ten from the two heads: both have eight in common, CNY is only in
  // the first and USD only in the second.
  EXPECT_EQ(codes.size(), 148u);

  // Block 1: nine marked lines, then the shared ones unmarked.
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Marked(lines[i])) << i;
  for (int i = 9; i < 147; ++i) EXPECT_FALSE(Marked(lines[i])) << i;
  // Block 2: its own head (MOP and EUR unmarked), then the same shared lines, RUB and THB marked.
  const std::vector<std::string> secondHead(lines.begin() + 147, lines.begin() + 156);
  EXPECT_EQ(secondHead, (std::vector<std::string>{"●港元(HKD)", "澳门元(MOP)", "●台币(TWD)", "欧元(EUR)",
                                                  "●美元(USD)", "●英镑(GBP)", "●澳元(AUD)", "●韩元(KRW)",
                                                  "●日元(JPY)"}));
  // Line i of block 1 has its counterpart at i + 147. Block 1 is unmarked in this range, so only
  // the second block's line needs its mark removed.
  for (int i = 9; i < 147; ++i) {
    EXPECT_EQ(Unmarked(lines[i + 147]), lines[i]) << i;
    EXPECT_EQ(Marked(lines[i + 147]), Code(lines[i]) == "RUB" || Code(lines[i]) == "THB") << i;
  }
  EXPECT_EQ(Code(lines[9]), "ALL");
  EXPECT_EQ(Code(lines[146]), "ZMK");
}

TEST(CurrencyCatalog, TheFirstLineHoldingACodeDecides) {
  // RUB comes back unmarked because block 1 holds it first, though block 2 marks it. The search
  // minds case, and an empty code finds nothing, although an empty text is contained in every
  // line.
  const std::pair<const char*, const char*> cases[] = {
      {"CNY", "●人民币(CNY)"},
      {"USD", "●美元(USD)"},  // only in block 2
      {"EUR", "●欧元(EUR)"},  // marked in block 1, not in block 2
      {"RUB", "俄罗斯卢布(RUB)"},
      {"ALL", "阿尔巴尼亚列克(ALL)"},
      {"CAD", "加拿大元(CAD)"},
      {"ZAR", "南非兰特(ZAR)"},
      {"IDR", "印度尼西亚卢比(盾)(IDR)"},
      {"XAU", ""},
      {"usd", ""},
      {"", ""},
  };
  for (const auto& [code, line] : cases) EXPECT_EQ(Readable(CurrencyLineForCode(code)), Readable(line)) << code;
}

TEST(AmountText, FormattedNumbers) {
  struct Case {
    double value;
    int places;
    const char* text;
  };
  // Halves round away from zero: 0.5 gives 1 where rounding to even would give 0. 2.675 is stored
  // slightly below its written value and must still give 2.68. A carry can open a new group
  // (999.995), a value rounded to zero loses its minus, and negative places count as none.
  const Case cases[] = {
      {1234.5, 2, "1,234.50"},  {1234.5, 0, "1,235"},    {0, 2, "0.00"},         {999, 0, "999"},
      {-1234567.891, 2, "-1,234,567.89"}, {2.675, 2, "2.68"}, {999.995, 2, "1,000.00"},
      {-0.001, 2, "0.00"},      {0.5, 0, "1"},           {123, 3, "123.000"},    {12, -1, "12"},
      {0.1 + 0.2, 2, "0.30"},   {1e15, 0, "1,000,000,000,000,000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value, c.places), c.text) << c.value << " " << c.places;
}

TEST(AmountText, MoneyWords) {
  // Digits are read in groups of four, with one 零 for a gap: 100100 is 十万零一百, but 101000 has no
  // gap and is 十万一千. A leading ten is 十, an inner one 一十. Rounding to the cent comes first, so
  // 0.995 becomes 一元整 and -0.004 loses its sign. 整 ends only amounts without 角 and 分. From 10^15
  // on, in either direction, the answer is 溢出.
  const std::pair<double, const char*> cases[] = {
      {0, "零元整"},
      {10, "十元整"},
      {15, "十五元整"},
      {20, "二十元整"},
      {110, "一百一十元整"},
      {1005, "一千零五元整"},
      {1010, "一千零一十元整"},
      {10000, "一万元整"},
      {100100, "十万零一百元整"},
      {101000, "十万一千元整"},
      {100010, "十万零一十元整"},
      {1000001, "一百万零一元整"},
      {99999999, "九千九百九十九万九千九百九十九元整"},
      {100000000, "一亿元整"},
      {100000001, "一亿零一元整"},
      {102000000, "一亿零二百万元整"},
      {1000010000, "十亿零一万元整"},
      {1000000000000, "一万亿元整"},
      {1000100000000, "一万零一亿元整"},
      {1000000010000, "一万亿零一万元整"},
      {999999999999999, "九百九十九万九千九百九十九亿九千九百九十九万九千九百九十九元整"},
      {1000000000000000, "溢出"},
      {999999999999999.5, "溢出"},
      {-1000000000000000, "溢出"},
      {0.5, "五角"},
      {0.05, "五分"},
      {1.05, "一元零五分"},
      {1.5, "一元五角"},
      {10.3, "十元三角"},
      {12.34, "十二元三角四分"},
      {1234.5, "一千二百三十四元五角"},
      {0.005, "一分"},
      {0.994, "九角九分"},
      {0.995, "一元整"},
      {9.999, "十元整"},
      {-1.5, "负一元五角"},
      {-100, "负一百元整"},
      {-0.004, "零元整"},
  };
  for (const auto& [value, words] : cases) {
    // std::fixed prints large values in full, where the default would shorten them to an exponent.
    EXPECT_EQ(Readable(MoneyWords(value)), Readable(words)) << std::fixed << value;
  }
}
