#include "common/text.h"

#include "platform/files.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

using testsupport::Readable;

namespace {

struct FindCase {
  const char* text;
  const char* what;
  int start;
  bool ignoreCase;
  int expected;
};

// "中" is D6 D0 and "文" is CE C4 in GBK; "\xD0\xCE" occurs only across their boundary.
const FindCase kFindCases[] = {
    {"abcabc", "bc", 1, false, 2},
    {"abcabc", "bc", 3, false, 5},
    {"abcabc", "bc", 6, false, -1},
    {"abcabc", "bc", 0, false, 2},    // below 1 counts as 1
    {"abcabc", "bc", -5, false, 2},
    {"abcabc", "bc", 99, false, -1},  // past the end
    {"abcabc", "BC", 1, false, -1},
    {"abcabc", "BC", 1, true, 2},
    {"abc", "", 1, false, 1},         // empty search text inside the text: position 1
    {"abc", "", 3, false, 1},
    {"abc", "", 4, false, -1},
    {"", "", 1, false, -1},
    {"", "a", 1, false, -1},
    {"中文", "\xD0\xCE", 1, false, -1},  // never matches from a trail byte
    {"中文x", "文", 1, false, 3},
    {"中文x", "x", 2, false, 5},        // a start inside a character moves to the next one
    {"中文", "文", 2, false, 3},
    {"a\xD6", "\xD6", 1, false, -1},    // a lone lead byte at the end ends the search
    // GBK trail bytes can equal ASCII letters ("\x81\x41"); case folding must not touch them.
    {"\x81\x41", "\x81\x61", 1, true, -1},
    {"x\x81\x41", "X\x81\x41", 1, true, 1},
    {"\x81\x41" "a", "A", 1, true, 3},
};

TEST(TextSearch, FollowsTheSearchRules) {
  for (const FindCase& c : kFindCases) {
    EXPECT_EQ(FindText(c.text, c.what, c.start, c.ignoreCase), c.expected)
        << Readable(c.text) << " / " << Readable(c.what) << " from " << c.start;
  }
}

TEST(TextSearch, LastOccurrence) {
  EXPECT_EQ(FindLastText("a|b|c", "|"), 4);
  EXPECT_EQ(FindLastText("a|b|c", "x"), -1);
  EXPECT_EQ(FindLastText("aXbx", "x", true), 4);
  EXPECT_EQ(FindLastText("abc", ""), 1);
  EXPECT_EQ(FindLastText("", ""), -1);
  EXPECT_EQ(FindLastText("\xD6\xD0\xD6\xD0", "\xD0\xD6"), -1);
  EXPECT_EQ(FindLastText("aaa", "aa"), 2);  // overlapping occurrences count
}

struct BetweenCase {
  const char* text;
  const char* left;
  const char* right;
  const char* expected;
};

const BetweenCase kBetweenCases[] = {
    {"a[b]c", "[", "]", "b"},
    {"a[]c", "[", "]", ""},
    {"a]b[c", "[", "]", ""},
    {"x[1 [2]", "[", "]", "1 [2"},
    {"[a[b]", "[", "]", "a[b"},
    {"[x [y]", "[", "}", ""},              // later left markers are not tried
    {"one two three four", " ", " ", "two"},
    {"value=\"42\";", "=#引号", "#引号", "42"},
    {"say \"hi\" #引号x#引号", "#引号h", "#引号", "i"},  // the marker word in the text is plain text
    {"say #引号x#引号", "#引号", "#引号", ""},
    {"ab]cd]", "", "]", "ab"},
    {"a[b]c", "[", "", ""},
    {"a[", "[", "]", ""},
    {"中[文]", "[", "]", "文"},
    {"<title>标题</title>", "<title>", "</title>", "标题"},
    {"中文]", "\xD0\xCE", "]", ""},         // only across a character boundary: not found
};

TEST(TextBetween, CutsBetweenMarkers) {
  for (const BetweenCase& c : kBetweenCases) {
    EXPECT_EQ(TextBetween(c.text, c.left, c.right), c.expected)
        << Readable(c.text) << " / " << Readable(c.left) << " / " << Readable(c.right);
  }
}

TEST(TextBetween, StartPositionAndCase) {
  EXPECT_EQ(TextBetween("[a] [b]", "[", "]", 2), "b");
  EXPECT_EQ(TextBetween("<B>x</b>", "<b>", "</B>"), "");
  EXPECT_EQ(TextBetween("<B>x</b>", "<b>", "</B>", 1, true), "x");
}

TEST(TextBeforeAfter, SplitAtSeparators) {
  EXPECT_EQ(TextBefore("name|url", "|"), "name");
  EXPECT_EQ(TextBefore("a|b|c", "|", 3), "a|b");
  EXPECT_EQ(TextBefore("a|b", "|", 0), "a");
  EXPECT_EQ(TextBefore("a|b", "|", -3), "a");
  EXPECT_EQ(TextBefore("abc", "|"), "");
  EXPECT_EQ(TextBefore("abc", ""), "");
  EXPECT_EQ(TextBefore("aXb", "x", 1, true), "a");
  EXPECT_EQ(TextBefore("中|文", "|"), "中");

  EXPECT_EQ(TextAfter("a|b|c", "|"), "c");
  EXPECT_EQ(TextAfter("a|b|", "|"), "");
  EXPECT_EQ(TextAfter("abc", ""), "abc");
  EXPECT_EQ(TextAfter("abc", "|"), "");
  EXPECT_EQ(TextAfter("a::b::c", "::"), "c");
  EXPECT_EQ(TextAfter("aXbxc", "X", true), "c");
  EXPECT_EQ(TextAfter("a|中文", "|"), "中文");
}

std::string Repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(ReplaceText, ReplacesEveryOccurrenceOnce) {
  const struct {
    std::string text, find, replacement, expected;
  } cases[] = {
      {"a<br>b<br>", "<br>", "", "ab"},
      {"aaaa", "aa", "b", "bb"},
      {"aaa", "aa", "b", "ba"},                            // occurrences do not overlap
      {"<br><br>", "<br>", "<br><br>", "<br><br><br><br>"},  // the replacement is not searched again
      {"abc", "", "x", "abc"},
      {"", "a", "x", ""},
      {"2016年03月07日 09:05", "年", "-", "2016-03月07日 09:05"},
      {"中文", "\xD0\xCE", "x", "中文"},                   // never from a trail byte
      {"a\xD6", "\xD6", "x", "a\xD6"},                    // a lone lead byte at the end ends the search
      // A page's text of 200,000 line-break tags among double-byte characters, in one pass.
      {Repeated("时<br>", 200000), "<br>", "", Repeated("时", 200000)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.find, c.replacement), c.expected)
        << Readable(c.text.substr(0, 40)) << " / " << Readable(c.find);
  }
}

TEST(ContainsText, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(ContainsText("Say Hello", "hello"));
  EXPECT_TRUE(ContainsText("中文ABC", "文a"));
  EXPECT_FALSE(ContainsText("Hello", ""));
  EXPECT_FALSE(ContainsText("", ""));
  EXPECT_FALSE(ContainsText("", "a"));
  EXPECT_FALSE(ContainsText("中文", "\xD0\xCE"));
}

TEST(SplitText, KeepsEveryPiece) {
  const std::pair<const char*, TextArray> pieces[] = {
      {"a,b", {"a", "b"}}, {"a,,b,", {"a", "", "b", ""}}, {"", {""}}, {",", {"", ""}}, {"ab", {"ab"}},
  };
  for (const auto& [text, expected] : pieces) EXPECT_EQ(SplitText(text, ","), expected) << text;
  EXPECT_EQ(SplitText("1\r\n\r\n2\n3", "\r\n"), (TextArray{"1", "", "2\n3"}));
  // An empty text has no CR LF lines; a final CR LF leaves one empty line after it.
  const std::pair<const char*, TextArray> lines[] = {
      {"", {}}, {"3\r\n5", {"3", "5"}}, {"3\r\n", {"3", ""}}, {"\r\n", {"", ""}}, {"a\nb\r", {"a\nb\r"}},
  };
  for (const auto& [text, expected] : lines) EXPECT_EQ(CrLfLines(text), expected) << text;
}

TEST(LowerAsciiBytes, LowersEveryByteFromAToZ) {
  EXPECT_EQ(LowerAsciiBytes("AbC-9Z"), "abc-9z");
  EXPECT_EQ(LowerAsciiBytes("\x81\x41"), "\x81\x61");  // a trail byte too: the bytes are compared, not the text
  EXPECT_EQ(LowerAsciiBytes(""), "");
}

TEST(LowerHex, TwoLowerCaseDigitsAByte) {
  EXPECT_EQ(LowerHex(""), "");
  EXPECT_EQ(LowerHex(std::string("\x00\x0f\xa0\xff", 4)), "000fa0ff");
}

TEST(Flags, OneAndZero) {
  EXPECT_TRUE(IsTextOne("1"));
  for (const char* text : {" 1", "01", "", "1 ", "11", "0", "true"}) EXPECT_FALSE(IsTextOne(text)) << text;
  EXPECT_EQ(FlagText(1), "1");
  for (int value : {0, 2, -1, 100}) EXPECT_EQ(FlagText(value), "0") << value;
}

class ReadTextFileTest : public testsupport::ProgramFolderTest {};

TEST_F(ReadTextFileTest, CutsAtTheFirstNul) {
  const std::string path = folder.file("a.txt");
  ASSERT_TRUE(platform::WriteWholeFile(path, std::string("ab\0cd", 5)));
  EXPECT_EQ(ReadTextFile(path), "ab");
  ASSERT_TRUE(platform::WriteWholeFile(path, "中文\r\n"));
  EXPECT_EQ(ReadTextFile(path), "中文\r\n");
  ASSERT_TRUE(platform::WriteWholeFile(path, ""));
  EXPECT_EQ(ReadTextFile(path), "");
  EXPECT_EQ(ReadTextFile(folder.file("missing.txt")), "");
}

}  // namespace
