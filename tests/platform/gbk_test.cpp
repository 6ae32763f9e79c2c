#include "platform/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsThroughUtf8AndQString) {
  const std::string gbk = "首页 abc";
  EXPECT_EQ(gbk.size(), 8u);  // two double-byte characters
  EXPECT_EQ(platform::GbkToUtf8(gbk), std::string(u8"首页 abc"));
  EXPECT_EQ(platform::Utf8ToGbk(u8"首页 abc"), gbk);
  EXPECT_EQ(platform::ToQString(gbk), QString::fromUtf8(u8"首页 abc"));
  EXPECT_EQ(platform::FromQString(platform::ToQString(gbk)), gbk);
}
