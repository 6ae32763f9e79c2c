// The readings of numbers from texts, one rule each.
#include "common/numbers.h"
#include "platform/ini.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <limits>

using testsupport::Readable;

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

TEST(Numbers, TruncatedIntegers) {
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const std::pair<const char*, std::int64_t> numbers[] = {
      {"2.9", 2}, {"-2.9", -2}, {"", 0}, {"abc", 0}, {" 12ab", 12}, {"+7", 7}, {"0123", 123},
      {"99999999999999999999999", max}, {"\t5", 5}, {"\n5", 0}, {"1e3", 1},
  };
  for (const auto& [text, value] : numbers) EXPECT_EQ(TruncatedInt64(text), value) << text;
  EXPECT_EQ(TruncatedInt32("99999999999"), kIntMax);
  EXPECT_EQ(TruncatedInt32("-99999999999"), kIntMin);
}

TEST(Numbers, TruncatedReals) {
  const std::pair<const char*, int> numbers[] = {
      {"2.9", 2}, {"-2.9", -2}, {"", 0},   {"abc", 0},     {"\r\n 15000", 15000}, {"+20", 20}, {"1e3", 1000},
      {"\t5", 0}, {"inf", 0},   {"nan", 0}, {"1e999", 0},  {"1e12", kIntMax},     {"-1e12", kIntMin},
  };
  for (const auto& [text, value] : numbers) EXPECT_EQ(TruncatedRealInt32(text), value) << Readable(text);
  // The stamp reading takes the text as it stands: nothing may come before the number but a "-".
  const std::pair<const char*, double> plain[] = {{"1700000000", 1700000000}, {"-2.5", -2.5}, {" 3", 0}, {"+3", 0}, {"", 0}};
  for (const auto& [text, value] : plain) EXPECT_DOUBLE_EQ(PlainNumber(text), value) << text;
}

TEST(Numbers, LeadingNumbers) {
  const std::pair<const char*, double> cases[] = {
      {"1234.5", 1234.5}, {"  7abc", 7},  {"-3.9", -3.9}, {"+2", 2},     {".5", 0.5},   {"5.", 5},
      {"1e3", 1000},      {"2.5E-2", 0.025}, {"4e", 4},   {"abc", 0},    {"", 0},       {"-", 0},
      {".", 0},           {"１２", 0},    {"0x10", 0},    {"inf", 0},    {"1,234", 1},
  };
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(LeadingNumberOrZero(text), value) << Readable(text);
  // A zero that is written is a number; a text without one is not.
  for (const char* text : {"0", " -0.0", "0}", "1e999"}) EXPECT_TRUE(LeadingNumber(text).has_value()) << text;
  for (const char* text : {"", "null", "-", ".", "e5", "１２"}) {
    EXPECT_FALSE(LeadingNumber(text).has_value()) << Readable(text);
  }

  const std::pair<const char*, int> integers[] = {{"2.9", 2}, {"-2.9", -2}, {"abc", 0}, {"0", 0},
                                                  {"11", 11}, {"1e12", 2147483647}};
  for (const auto& [text, value] : integers) EXPECT_EQ(LeadingNumberInt32(text), value) << text;
}

TEST(Numbers, LeadingIntegersAsTheCLibraryReadsThem) {
  constexpr long long max = std::numeric_limits<long long>::max();
  constexpr long long min = std::numeric_limits<long long>::min();
  const std::pair<const char*, long long> cases[] = {
      {"42", 42}, {" \t\n-7x", -7}, {"+3", 3}, {"2.9", 2}, {"abc", 0}, {"", 0}, {"1e3", 1},
      {"99999999999", 99999999999}, {"99999999999999999999", max}, {"-99999999999999999999", min},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(LeadingInteger(text), value) << text;
  EXPECT_EQ(LeadingInteger(std::string_view("12345", 2)), 12);  // a view ends where it ends
  EXPECT_EQ(LeadingInt32("99999999999"), kIntMax);
  EXPECT_EQ(LeadingInt32("-99999999999"), kIntMin);
  EXPECT_EQ(LeadingInt32("4321"), 4321);
}

class PositiveSettingTest : public testsupport::ProgramFolderTest {};

TEST_F(PositiveSettingTest, GivesTheFallbackUnlessTheSettingIsAboveZero) {
  EXPECT_EQ(PositiveSetting("Update", "Missing", 9), 9);
  const std::pair<const char*, long long> cases[] = {
      {"25", 25}, {" 25s", 25}, {"0", 9}, {"-4", 9}, {"abc", 9}, {"", 9}, {"8589934592", 8589934592},
  };
  for (const auto& [text, value] : cases) {
    platform::WriteIni(folder.file("setup.ini"), "Update", "Bound", text);
    EXPECT_EQ(PositiveSetting("Update", "Bound", 9), value) << text;
  }
}

}  // namespace
