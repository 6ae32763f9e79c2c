// Code runs, used-start files, number texts and the cloud rules' parsing.
#include "platform/files.h"
#include "plugins/barcode/checkdigits.h"
#include "plugins/codemint/cloudrules.h"
#include "plugins/codemint/codesequence.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

bool IsValidCode(const std::string& code, size_t length) {
  if (!IsDigitText(code, length)) return false;
  const std::string body = code.substr(0, length - 1);
  const int check = length == 13 ? Ean13CheckDigit(body) : UpcACheckDigit(body);
  return check == code.back() - '0';
}

}  // namespace

TEST(CodeSequence, EanAndUpcRuns) {
  struct Case {
    bool ean;
    int lead, manufacturer, counter, count;
    std::vector<std::string> codes;
  };
  const Case cases[] = {
      {true, 690, 1234, 56789, 3, {"6901234567908", "6901234567915", "6901234567922"}},
      // After 99999 comes 00000; the box's own number is never a counter.
      {true, 690, 1234, 99998, 3, {"6901234999990", "6901234000009", "6901234000016"}},
      {true, 690, 1234, 10000, 2, {"6901234100013", "6901234100020"}},
      // Leading zeros of the country and the manufacturer stay in the code.
      {true, 1, 123, 0, 1, {"0010123000016"}},
      {true, 690, 1234, 56789, 0, {}},
      {true, 690, 1234, 56789, -5, {}},
      {false, 0, 12345, 67889, 2, {"012345678905", "012345678912"}},
      {false, 7, 123, 99999, 1, {"700123000009"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lead << " " << c.manufacturer << " " << c.counter << " " << c.count);
    TextArray codes = {"earlier"};
    if (c.ean) {
      EanSequence(c.lead, c.manufacturer, c.counter, c.count, codes);
    } else {
      UpcSequence(c.lead, c.manufacturer, c.counter, c.count, codes);
    }
    ASSERT_EQ(codes.front(), "earlier");  // appended, never replaced
    codes.erase(codes.begin());
    EXPECT_EQ(codes, c.codes);
    for (const std::string& code : codes) EXPECT_TRUE(IsValidCode(code, c.ean ? 13 : 12)) << code;
  }
}

TEST(CodeSequence, ACountAboveOneCounterRoundMakesEachCodeOnce) {
  TextArray codes;
  int calls = 0;
  EanSequence(690, 1234, 5, 250000, codes, [&] { ++calls; });
  EXPECT_EQ(codes.size(), static_cast<size_t>(kMaxRunCodes));
  EXPECT_EQ(calls, kMaxRunCodes);
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
}

TEST(CodeSequence, NumberTexts) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const std::pair<std::int64_t, const char*> grouped[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {12345, "12,345"}, {1234567, "1,234,567"}, {-1234, "-1,234"},
  };
  for (const auto& [value, text] : grouped) EXPECT_EQ(WithThousands(value), text);

  const std::pair<std::int64_t, const char*> seconds[] = {
      {0, "0"}, {312, "0.312"}, {1000, "1"}, {1500, "1.5"}, {12050, "12.05"}, {7, "0.007"},
  };
  for (const auto& [milliseconds, text] : seconds) EXPECT_EQ(SecondsText(milliseconds), text);

  EXPECT_EQ(SaturatingAdd(max - 1, 100000), max);
  EXPECT_EQ(SaturatingAdd(2147483647, 3), 2147483650);
}

TEST(CodeSequence, BoxTextsARunTakesAsTheyStand) {
  EXPECT_TRUE(IsDigitText("0123", 4));
  EXPECT_FALSE(IsDigitText("123", 4));
  EXPECT_FALSE(IsDigitText("12a4", 4));
  EXPECT_FALSE(IsDigitText(" 123", 4));
  EXPECT_FALSE(IsDigitText("１２", 4));  // two full-width digits are four bytes, not digits
}

class UsedStartTest : public testsupport::ProgramFolderTest {};

TEST_F(UsedStartTest, AFreshFileHoldsTheLineBreakAndTheStartCode) {
  const std::string path = folder.file("已使用EAN.txt");
  EXPECT_FALSE(UsedStartContains("690123456789", path));  // missing file
  AppendUsedStart("\r\n690123456789", path);
  EXPECT_EQ(platform::ReadWholeFile(path), "\r\n690123456789");
  EXPECT_EQ(platform::ReadWholeFile(path).size(), 14u);
  AppendUsedStart("\r\n4501111222223", path);
  EXPECT_EQ(platform::ReadWholeFile(path), "\r\n690123456789\r\n4501111222223");
}

TEST_F(UsedStartTest, ContainsAnywhereOrExactly) {
  const std::string path = folder.file("已使用UPC.txt");
  platform::WriteWholeFile(path, "\r\n1ABCDE12345\r\n312345");
  struct Case {
    const char* start;
    bool exact;
    bool found;
  };
  const Case cases[] = {
      {"1abcde12345", false, true},  // letter case ignored
      {"\r\n312345", false, true},
      {"2345\r\n3", false, true},  // anywhere, across entries
      {"\r\n2345", false, false},
      {"", false, false},
      {"\r\n1ABCDE12345\r\n312345", true, true},
      {"\r\n312345", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(UsedStartContains(c.start, path, c.exact), c.found) << c.start;
}

// Damage before an entry (a NUL, a stray GBK lead byte) hides nothing appended after it.
TEST_F(UsedStartTest, AStartAppendedAfterDamageIsFoundAgain) {
  const std::string path = folder.file("已使用UPC.txt");
  const std::string damage[] = {std::string("\r\n690\0", 6), std::string("\0", 1), "\r\n6901\xB0", "\xC4\xE3\xB0"};
  for (const std::string& bad : damage) {
    SCOPED_TRACE(testsupport::Readable(bad));
    platform::WriteWholeFile(path, bad);
    EXPECT_FALSE(UsedStartContains("11234567889", path));
    AppendUsedStart("\r\n11234567889", path);
    EXPECT_EQ(platform::ReadWholeFile(path), bad + "\r\n11234567889");
    for (const char* start : {"\r\n11234567889", "11234567889"}) EXPECT_TRUE(UsedStartContains(start, path));
  }
}

TEST(CloudRules, TheBuiltInCountryList) {
  const TextArray lines = CrLfLines(CountryPrefixList);
  ASSERT_EQ(lines.size(), 65u);
  EXPECT_NE(CountryPrefixList.substr(CountryPrefixList.size() - 2), "\r\n");
  EXPECT_EQ(lines.front(), "690|中国大陆1");
  EXPECT_EQ(lines[8], "001|美国/加拿大2");
  EXPECT_EQ(lines.back(), "603|加纳");
  const CountryTable table = CountryEntries({});
  ASSERT_EQ(table.size(), 65u);
  const std::string codes =
      "690 691 692 693 694 695 489 471 001 003 004 380 383 385 387 400 401 402 403 450 451 452 453 454 455 460 "
      "461 462 463 470 474 475 476 477 478 479 480 481 482 484 485 486 487 500 520 528 529 530 531 535 539 540 "
      "541 542 560 569 570 571 572 590 594 599 600 601 603";
  std::string listed;
  for (const CountryEntry& entry : table) listed += (listed.empty() ? "" : " ") + entry.code;
  EXPECT_EQ(listed, codes);
  const std::pair<size_t, const char*> names[] = {
      {5, "中国大陆6"}, {6, "中国香港"}, {7, "中国台湾"}, {10, "美国/加拿大4"}, {18, "德国4"}, {24, "日本6"},
      {28, "俄罗斯4"}, {43, "英国"}, {51, "比利时和卢森堡1"}, {52, "比利时和卢森堡3"}, {53, "比利时和卢森堡4"},
      {58, "丹麦3"}, {59, "波兰"}, {62, "南非1"}, {63, "南非2"}, {11, "保加利亚"},
  };
  for (const auto& [at, name] : names) EXPECT_EQ(table[at].name, name) << at;
}

TEST(CloudRules, CountryLines) {
  struct Case {
    const char* answer;
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const Case cases[] = {
      {"690|中国\r\nno bar here\r\n450|日本", {{"690", "中国"}, {"450", "日本"}}},
      {"123|A|B", {{"123", "B"}}},
      // Not rule lines at all: no entry, and the built-in list is not used either.
      {"<html>404</html>", {}},
      // Codes that cannot be written as three digits.
      {"1234|四位\r\nab|字母\r\n|空\r\n1|一位", {{"1", "一位"}}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const CountryEntry& entry : CountryEntries(CrLfLines(c.answer))) entries.emplace_back(entry.code, entry.name);
    EXPECT_EQ(entries, c.entries) << c.answer;
  }
  EXPECT_EQ(CountryEntries(CrLfLines("")).size(), 65u);
}

TEST(CloudRules, BannedNumberSystems) {
  const std::pair<TextArray, TextArray> cases[] = {
      {{"357"}, {"1", "2", "4", "6", "8", "9"}},
      {{"10"}, {"2", "3", "4", "5", "6", "7", "8", "9"}},
      {{}, {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {{"a", "", "9x"}, {"1", "2", "3", "4", "5", "6", "7", "8"}},
      {{"123456789"}, {}},
  };
  for (const auto& [bans, offered] : cases) EXPECT_EQ(OfferedNumberSystems(bans), offered);
}
