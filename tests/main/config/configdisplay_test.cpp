#include "main/config/configdisplay.h"

#include <gtest/gtest.h>

namespace {

TEST(ConfigRefreshPeriod, ShortPeriodsCountAsTenSecondsAndZeroStops) {
  const struct {
    const char* configured;
    int period;
  } cases[] = {
      {"1", 10000},    {"9999", 10000}, {"10000", 10000}, {"600000.9", 600000},
      {"0", 0},        {"", 0},         {"abc", 0},       {"-5", -5},
  };
  for (const auto& c : cases) EXPECT_EQ(ConfigRefreshPeriod(c.configured), c.period) << c.configured;
}

}  // namespace
