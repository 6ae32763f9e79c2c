#include "common/httptext.h"

#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Readable;

TEST(UrlParts, HostPortAndPath) {
  struct Case {
    const char* address;
    const char* host;
    const char* hostWithPort;
    int port;
    const char* path;
  } cases[] = {
      {"http://Example.COM:8080/a?b=1", "example.com", "example.com:8080", 8080, "/a?b=1"},
      {"https://shop.example.com", "shop.example.com", "shop.example.com", 443, "/"},
      {"HTTPS://Shop.Example.com/Path/X", "shop.example.com", "shop.example.com", 443, "/Path/X"},
      {"example.com/list", "example.com", "example.com", 80, "/list"},
      {"http://example.com?q=1", "example.com?q=1", "example.com?q=1", 80, "/"},
      {"http://example.com:/x", "example.com", "example.com:", 0, "/x"},
      {"http://example.com:8a/x", "example.com", "example.com:8a", 8, "/x"},
      {"https://example.com:8443/", "example.com", "example.com:8443", 8443, "/"},
      // the host is looked for after the scheme, not inside "http"
      {"http://tp/x", "tp", "tp", 80, "/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(SplitUrl(c.address), c.host);
    EXPECT_EQ(SplitUrl(c.address, true), c.hostWithPort);
    EXPECT_EQ(UrlPort(c.address), c.port);
    EXPECT_EQ(UrlPath(c.address), c.path);
  }
}

TEST(UrlParts, LowerCasingKeepsDoubleByteCharactersWhole) {
  // The trail byte of 乇 (0x81 0x41) looks like "A" and must stay.
  const std::string address = "http://x.com/\x81" "A";
  EXPECT_EQ(UrlPath(address), "/\x81" "A");
  EXPECT_EQ(SplitUrl("http://\x81" "A.com/"), "\x81" "A.com");
}

TEST(AfterColonTest, TrimsHalfAndFullWidthBlanks) {
  EXPECT_EQ(AfterColon("Location:  http://a/b "), "http://a/b");
  EXPECT_EQ(AfterColon("名称：x: 　值　"), "值");  // the full-width colon is no colon
  EXPECT_EQ(AfterColon("no colon"), "");
  EXPECT_EQ(AfterColon("a:"), "");
  EXPECT_EQ(TrimBlanks("　 中 　"), "中");
}

TEST(MergeCookiesTest, Cases) {
  struct Case {
    const char* old;
    const char* answer;
    const char* merged;
    const char* answerAfter;
  } cases[] = {
      {"a=1; b=2", "b=3; c=4; ", "b=3; c=4; a=1", "b=3;c=4;"},
      {"a=1; b=2", "a=deleted; ", "b=2", "a=deleted;"},
      {"", "x=1; x=1; ", "x=1", "x=1;x=1;"},
      {"a=1; flag", "flag=on; ", "flag=on; a=1", "flag=on;"},
      {"a = 1 ;　b=2", "", "a=1; b=2", ""},
      {"a=1", "; ", "a=1", ";"},  // a Set-Cookie line without a value adds no empty entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.old) + " + " + c.answer);
    std::string cookies = c.old, answer = c.answer;
    MergeCookies(cookies, answer);
    EXPECT_EQ(Readable(cookies), Readable(c.merged));
    EXPECT_EQ(answer, c.answerAfter);
  }
}

TEST(Utf8ToLocalTest, ConvertsAndReplacesWhatDoesNotDecode) {
  EXPECT_EQ(Utf8ToLocal(u8"中文 abc"), "中文 abc");
  EXPECT_EQ(Utf8ToLocal(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(Utf8ToLocal("\xff"), "?");
  EXPECT_EQ(Utf8ToLocal(""), "");
}

}  // namespace
