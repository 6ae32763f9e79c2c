#include "common/datetimetext.h"

#include <gtest/gtest.h>

namespace {

const platform::DateTime kMarch7{2016, 3, 7, 9, 5, 1};
const platform::DateTime kNewYear{2017, 1, 1, 0, 0, 0};

TEST(FormatDateTime, Layouts) {
  const struct {
    platform::DateTime time;
    int layout;
    const char* expected;
  } cases[] = {
      {kMarch7, 0, "2016-03-07 09:05:01"}, {kMarch7, 1, "09:05:01"},
      {kMarch7, 2, "2016-03-07"},          {kMarch7, 3, "03-07 09:05:01"},
      {kMarch7, 4, "20160307090501"},      {kMarch7, 5, "20160307090501"},
      {kMarch7, -1, "20160307090501"},     {kMarch7, 100, "20160307090501"},
      {kNewYear, 0, "2017-01-01 00:00:00"}, {kNewYear, 1, "00:00:00"},
      {platform::DateTime{}, 2, "100-01-01"},  // the year is never padded
      {{2016, 12, 31, 23, 59, 59}, 3, "12-31 23:59:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.time, c.layout), c.expected) << c.layout;
  EXPECT_EQ(FormatDateTime(kMarch7), "2016-03-07 09:05:01");
}

TEST(PadTwoDigits, PadsToTheWidth) {
  const struct {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {"7", 2, "07"}, {"12", 2, "12"}, {"123", 2, "123"}, {"7", 3, "007"},
      {"", 2, "00"},  {"45", 3, "045"}, {"5", 0, "5"},    {"5", -1, "5"},
  };
  for (const auto& c : cases) EXPECT_EQ(PadTwoDigits(c.text, c.width), c.expected) << c.text << "/" << c.width;
  EXPECT_EQ(PadTwoDigits("7"), "07");
}

TEST(Now, GivesAPlausibleLocalTime) {
  const platform::DateTime now = platform::Now();
  EXPECT_GE(now.year, 2020);
  EXPECT_TRUE(now.month >= 1 && now.month <= 12);
  EXPECT_TRUE(now.day >= 1 && now.day <= 31);
  EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
}

}  // namespace
