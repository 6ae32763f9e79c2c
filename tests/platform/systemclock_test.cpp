#include "platform/systemclock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Only real moments reach the clock; anything else fails before the setter is called.
TEST(SystemClock, OnlyRealMomentsReachTheSetter) {
  std::vector<platform::DateTime> set;
  const platform::ClockSetter previous = platform::SetClockSetter([&](const platform::DateTime& time) {
    set.push_back(time);
    return true;
  });
  const struct {
    platform::DateTime time;
    bool reaches;
  } cases[] = {
      {{2016, 3, 22, 23, 59, 59}, true},
      {{2016, 2, 29, 0, 0, 0}, true},
      {{}, false},  // what an unreadable text converts to
      {{2015, 2, 29, 12, 0, 0}, false},
      {{2016, 13, 1, 0, 0, 0}, false},
      {{2016, 3, 22, 24, 0, 0}, false},
      {{2016, 3, 22, 23, 60, 0}, false},
      {{1969, 12, 31, 23, 59, 59}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.time.year) + "-" + std::to_string(c.time.month) + "-" + std::to_string(c.time.day));
    set.clear();
    EXPECT_EQ(platform::SetLocalClock(c.time), c.reaches);
    EXPECT_EQ(set.size(), c.reaches ? 1u : 0u);
  }
  platform::SetClockSetter(previous);
}

}  // namespace
