#include "plugins/textarray/textarray.h"

#include <gtest/gtest.h>

namespace {

struct ExtractCase {
  const char* name;
  const char* text;
  const char* left;
  const char* right;
  const char* exclude;
  const char* find;
  const char* replacement;
  TextArray expected;
  int count;
};

const ExtractCase kExtractCases[] = {
    {"quoted list, separator excluded", R"(["x","y"])", "\"", "\"", ",", "", "", {"x", "y"}, 2},
    {"separator kept without exclude", R"(["x","y"])", "\"", "\"", "", "", "", {"x", ",", "y"}, 3},
    {"empty piece ends the scan", R"(["a","","b"])", "\"", "\"", ",", "", "", {"a"}, 1},
    {"pieces are trimmed, full-width blanks too", "[ a ][\xA1\xA1" "b\xA1\xA1]", "[", "]", "", "", "",
     {"a", "b"}, 2},
    {"nothing found", "abc", "[", "]", "", "", "", {}, 0},
    {"exclude ignores letter case", "<i>Keep</i><i>SKIP me</i><i>last</i>", "<i>", "</i>", "skip",
     "", "", {"Keep", "last"}, 2},
    {"find and replace in each piece", "<b>a+b+c</b> <b>d</b>", "<b>", "</b>", "", "+", " ",
     {"a b c", "d"}, 2},
    {"markers hold GBK texts", "关键词：甲，关键词：乙，", "关键词：", "，", "", "", "",
     {"甲", "乙"}, 2},
    // The right marker serves as the next left one, so the next piece is empty.
    {"empty left marker starts at the start position", "a,b,c", "", ",", "", "", "", {"a"}, 1},
};

TEST(ExtractAllBetween, CutsEveryMarkedPiece) {
  for (const ExtractCase& c : kExtractCases) {
    SCOPED_TRACE(c.name);
    TextArray found;
    EXPECT_EQ(ExtractAllBetween(c.text, c.left, c.right, found, c.exclude, false, 1, c.find,
                                c.replacement),
              c.count);
    EXPECT_EQ(found, c.expected);
  }
}

TEST(ExtractAllBetween, AppendsUnlessAskedToClear) {
  TextArray found = {"old"};
  EXPECT_EQ(ExtractAllBetween(R"("new")", "\"", "\"", found), 2);
  EXPECT_EQ(found, (TextArray{"old", "new"}));

  // A first extraction that finds nothing does not keep the second from clearing.
  EXPECT_EQ(ExtractAllBetween("none", "\"", "\"", found, "", true), 0);
  EXPECT_TRUE(found.empty());
  found = {"old"};
  EXPECT_EQ(ExtractAllBetween("none", "\"", "\"", found), 0);
  EXPECT_EQ(ExtractAllBetween(R"("x")", "\"", "\"", found, "", true), 1);
  EXPECT_EQ(found, (TextArray{"x"}));
}

TEST(ExtractAllBetween, StartPositionSkipsEarlierPieces) {
  TextArray found;
  EXPECT_EQ(ExtractAllBetween("[a][b][c]", "[", "]", found, "", false, 4), 2);
  EXPECT_EQ(found, (TextArray{"b", "c"}));
}

TEST(ExtractAllBetween, LongAnswerYieldsEveryItem) {
  std::string answer = "[";
  for (int i = 0; i < 200000; ++i) answer += (i ? ",\"" : "\"") + std::to_string(i) + "\"";
  answer += "]";
  TextArray found;
  EXPECT_EQ(ExtractAllBetween(answer, "\"", "\"", found, ","), 200000);
  ASSERT_EQ(found.size(), 200000u);
  EXPECT_EQ(found.front(), "0");
  EXPECT_EQ(found.back(), "199999");
}

TEST(DedupeTexts, KeepsFirstOccurrencesInOrder) {
  TextArray texts = {"a", "b", "a", "B", "b"};
  DedupeTexts(texts);
  EXPECT_EQ(texts, (TextArray{"a", "b", "B"}));

  // Contained mode drops a text that an earlier kept one contains, letter case ignored.
  texts = {"red shoes", "Shoes", "blue", "red shoes for men"};
  DedupeTexts(texts, true);
  EXPECT_EQ(texts, (TextArray{"red shoes", "blue", "red shoes for men"}));
}

TEST(FindInTexts, ExactAndContainedModes) {
  const TextArray texts = {"Apple pie", "中文"};
  EXPECT_TRUE(FindInTexts("apple", texts));
  EXPECT_TRUE(FindInTexts("文", texts));
  EXPECT_FALSE(FindInTexts("apple", texts, true));
  EXPECT_TRUE(FindInTexts("Apple pie", texts, true));
  EXPECT_FALSE(FindInTexts("", texts));
  EXPECT_FALSE(FindInTexts("x", {}));
}

TEST(CountOccurrences, CountsWithoutOverlap) {
  struct Case {
    const char* text;
    const char* search;
    bool caseSensitive;
    int expected;
  };
  const Case cases[] = {
      {"a  b", " ", false, 2}, {"aaaa", "aa", false, 2}, {"aAaA", "aa", false, 2},
      {"aAaA", "aa", true, 0}, {"abc", "", false, 0},    {"", "a", false, 0},
      {"中文中文", "中", false, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountOccurrences(c.text, c.search, c.caseSensitive), c.expected) << c.text << "|" << c.search;
  }
}

}  // namespace
