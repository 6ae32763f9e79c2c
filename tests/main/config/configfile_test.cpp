#include "main/config/configfile.h"

#include <gtest/gtest.h>

namespace {

TEST(SecondsSince1970, CountsFromEightOClockOnNewYearsDay1970) {
  EXPECT_EQ(SecondsSince1970({1970, 1, 1, 8, 0, 0}, true), "0000");
  EXPECT_EQ(SecondsSince1970({2016, 3, 7, 9, 5, 1}), "1457312701");
  EXPECT_EQ(SecondsSince1970({2016, 3, 7, 9, 5, 1}, true), "1457312701000");
  EXPECT_EQ(SecondsSince1970({2016, 3, 8, 9, 5, 1}), "1457399101");  // one day later
}

TEST(ToUnixSeconds, IsNowInTenDigitsOrWithMilliseconds) {
  const std::string seconds = ToUnixSeconds();
  const std::string millis = ToUnixSeconds(true);
  ASSERT_EQ(seconds.size(), 10u);
  ASSERT_EQ(millis.size(), 13u);
  EXPECT_LE(std::stoll(millis.substr(0, 10)) - std::stoll(seconds), 1);
  EXPECT_LE(std::stoll(SecondsSince1970(platform::Now())) - std::stoll(seconds), 1);
}

TEST(LocalCopy, FormatAndExpiry) {
  const std::string held = std::string("ab][cd\0ef", 9);  // payload holding the marker
  const std::string bytes = LocalCopyBytes(held);
  ASSERT_EQ(bytes.substr(0, 3), "[t=");
  const std::string stamp = LocalCopyStamp(bytes);
  ASSERT_EQ(stamp.size(), 10u);
  EXPECT_EQ(bytes, "[t=" + stamp + "][" + held);
  EXPECT_NEAR(std::stoll(stamp) - std::stoll(ToUnixSeconds()), 86400, 1);
  EXPECT_EQ(LocalCopyPayload(bytes), held);
  EXPECT_TRUE(LocalCopyCurrent(stamp));

  const long long now = std::stoll(ToUnixSeconds());
  EXPECT_TRUE(LocalCopyCurrent(std::to_string(now + 2)));
  EXPECT_FALSE(LocalCopyCurrent(std::to_string(now)));  // expiring this very second: expired
  EXPECT_FALSE(LocalCopyCurrent(std::to_string(now - 5)));
  // At most a day ahead, with a few minutes for a clock set since: any later expiry is no copy
  // the program wrote, and would skip the server for good.
  EXPECT_TRUE(LocalCopyCurrent(std::to_string(now + 86400 + 240)));
  EXPECT_FALSE(LocalCopyCurrent(std::to_string(now + 86400 + 360)));
  EXPECT_FALSE(LocalCopyCurrent(std::to_string(now + 10 * 86400)));
  EXPECT_FALSE(LocalCopyCurrent(""));
  EXPECT_EQ(LocalCopyStamp("garbage"), "");
}

TEST(BytesAfterMarker, TakesEverythingAfterTheFirstMarker) {
  EXPECT_EQ(BytesAfterMarker("[t=1][x][y", "]["), "x][y");
  EXPECT_EQ(BytesAfterMarker("no marker", "]["), "");
  EXPECT_EQ(BytesAfterMarker("ends][", "]["), "");
}

}  // namespace
