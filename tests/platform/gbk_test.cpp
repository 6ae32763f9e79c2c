/*
 * Pins how texts convert between GBK, UTF-8, UTF-16 and QString, and that input with no
 * counterpart yields a replacement instead of a failure.
 */
#include "platform/gbk.h"

#include <gtest/gtest.h>

TEST(Gbk, RoundTripsThroughUtf8AndQString) {
  const std::string gbk = "首页 abc";
  // Shows that plain literals are compiled as GBK: 2 × 2 + 4 bytes are 8, where UTF-8 would take 2
  // × 3 + 4 = 10.
  EXPECT_EQ(gbk.size(), 8u);  // two double-byte characters
  EXPECT_EQ(platform::GbkToUtf8(gbk), std::string(u8"首页 abc"));
  EXPECT_EQ(platform::Utf8ToGbk(u8"首页 abc"), gbk);
  EXPECT_EQ(platform::ToQString(gbk), QString::fromUtf8(u8"首页 abc"));
  EXPECT_EQ(platform::FromQString(platform::ToQString(gbk)), gbk);
}

TEST(Gbk, ConversionsNeverFail) {
  // UTF-16 travels as raw bytes in a std::string, low byte first, so U+4E2D is 2D 4E. In the
  // broken UTF-8 case only the stray lead byte becomes a question mark; the bracket after it
  // survives.
  const struct {
    std::string text;
    int from;
    int to;
    std::string expected;
  } cases[] = {
      {"a\xFF" "b", platform::kCodePageGbk, platform::kCodePageUtf8, u8"a\uFFFDb"},  // undecodable
      {"ab\xD6", platform::kCodePageGbk, platform::kCodePageUtf8, u8"ab\uFFFD"},    // cut character
      {"\x80", platform::kCodePageGbk, platform::kCodePageUtf8, u8"\u20AC"},        // CP936 euro sign
      {u8"a😀b", platform::kCodePageUtf8, platform::kCodePageGbk, "a?b"},           // GBK lacks it
      {"x\xC3(", platform::kCodePageUtf8, platform::kCodePageGbk, "x?("},            // bad UTF-8
      {"中文", platform::kCodePageAnsi, platform::kCodePageUtf8, u8"中文"},          // 0 is 936
      {"", platform::kCodePageGbk, platform::kCodePageUtf8, ""},
      {"中", platform::kCodePageGbk, platform::kCodePageUtf16, "\x2D\x4E"},
      {"\x2D\x4E", platform::kCodePageUtf16, platform::kCodePageGbk, "中"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::Recode(c.text, c.from, c.to), c.expected) << c.from << "->" << c.to;
  }
  EXPECT_TRUE(platform::IsKnownCodePage(0));
  EXPECT_FALSE(platform::IsKnownCodePage(437));
}

TEST(Gbk, QStringEdges) {
  EXPECT_EQ(platform::ToQString("a\xFF"), QString::fromUtf8(u8"a\uFFFD"));
  // The emoji takes two UTF-16 units in a QString, yet must give one question mark, not two.
  EXPECT_EQ(platform::FromQString(QString::fromUtf8(u8"价格😀")), "价格?");
  EXPECT_TRUE(platform::ToQString("").isEmpty());
}
