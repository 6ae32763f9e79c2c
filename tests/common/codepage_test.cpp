#include "common/codepage.h"

#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

using testsupport::Readable;

namespace {

TEST(CodePage, ConvertsBetweenGbkAndUtf8) {
  EXPECT_EQ(ConvertCodePage(u8"中"), "\xD6\xD0");
  EXPECT_EQ(GbkToUtf8("\xD6\xD0"), "\xE4\xB8\xAD");
  EXPECT_EQ(ConvertCodePage(u8"首页 abc"), "首页 abc");
  EXPECT_EQ(GbkToUtf8("首页 abc"), std::string(u8"首页 abc"));
  EXPECT_EQ(ConvertCodePage(""), "");
  // Characters GBK lacks become "?"; undecodable bytes become the replacement character.
  EXPECT_EQ(ConvertCodePage(u8"a😀b"), "a?b");
  EXPECT_EQ(GbkToUtf8("a\xFF" "b"), std::string(u8"a\uFFFDb"));
  // Both end at the first NUL, as the UTF-16 steps they are built on do.
  EXPECT_EQ(ConvertCodePage(std::string("a\0b", 3)), "a");
  EXPECT_EQ(ConvertCodePage(std::string("a\xE4\xB8\0b", 5)), "a??");
  EXPECT_EQ(GbkToUtf8(std::string("\xD6\xD0\0b", 4)), "\xE4\xB8\xAD");
}

TEST(CodePage, Utf16UnitsEndWithOneZeroUnit) {
  EXPECT_EQ(TextToUtf16("ab"), std::string("a\0b\0\0\0", 6));
  EXPECT_EQ(TextToUtf16("\xD6\xD0", 936), std::string("\x2D\x4E\0\0", 4));
  EXPECT_EQ(TextToUtf16(""), std::string("\0\0", 2));
  EXPECT_EQ(Utf16ToText(std::string("\x2D\x4E\0\0z\0", 6), 936), "\xD6\xD0");  // up to the zero unit
  EXPECT_EQ(Utf16ToText(std::string("\x2D\x4E", 2), 65001), "\xE4\xB8\xAD");
  EXPECT_EQ(Utf16ToText(std::string("\x2D\x4E\0\0", 4)), "\xD6\xD0");  // code page 0 is GBK here
  EXPECT_EQ(TextToUtf16("ab", 12345), "");
  EXPECT_EQ(Utf16ToText(std::string("a\0\0\0", 4), 12345), "");
}

TEST(UrlEncode, EncodesEveryByte) {
  const struct {
    const char* text;
    bool asUtf8;
    const char* expected;
  } cases[] = {
      {"中", true, "%E4%B8%AD"},
      {"中", false, "%D6%D0"},
      {"a b", false, "%61%20%62"},
      {"a b", true, "%61%20%62"},
      {"", false, ""},
      {"", true, ""},
      {"\x01+/\xFF", false, "%01%2B%2F%FF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UrlEncode(c.text, c.asUtf8), c.expected) << Readable(c.text) << " " << c.asUtf8;
}

TEST(QueryValue, KeepsUnreservedBytesAndEncodesTheRest) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"0123456789", "0123456789"},
      {"aZ-._~", "aZ-._~"},
      {"1&toCurrency=JPY", "1%26toCurrency%3DJPY"},
      {"a b+c", "a%20b%2Bc"},
      {"\xD6\xD0#", "%D6%D0%23"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(QueryValue(c.text), c.expected) << Readable(c.text);
}

TEST(PathParts, FileNameAndExtension) {
  const struct {
    const char* path;
    const char* name;
    const char* nameWithExtension;
    const char* extension;
  } cases[] = {
      {"C:\\prog\\plug\\Tool.dll", "Tool", "Tool.dll", ".dll"},
      {"/home/u/archive.tar.gz", "archive.tar", "archive.tar.gz", ".gz"},
      {"C:\\my.folder\\README", "README", "README", ""},
      {"mixed/sep\\name.txt", "name", "name.txt", ".txt"},
      {"Tool.dll", "Tool", "Tool.dll", ".dll"},
      {"folder\\", "", "", ""},
      {"", "", "", ""},
      {"note.", "note", "note.", "."},
      // "表" is B1 ED and "能" is C4 DC: no trail byte is taken for a separator or a dot;
      // "\x81\x5C" ends in the byte of "\".
      {"a\\\x81\x5C.txt", "\x81\x5C", "\x81\x5C.txt", ".txt"},
      {"\xB1\xED\\中文.ini", "中文", "中文.ini", ".ini"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileNameOfPath(c.path), c.name) << Readable(c.path);
    EXPECT_EQ(FileNameOfPath(c.path, true), c.nameWithExtension) << Readable(c.path);
    EXPECT_EQ(ExtensionOfPath(c.path), c.extension) << Readable(c.path);
  }
}

}  // namespace
