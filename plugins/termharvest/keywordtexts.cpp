/*
 * Decides which harvested suggestions are listed and in what form. HarvestedKeywords removes
 * repeats, rejects texts by size, equality and markup marks, applies the two optional filters, and
 * then tests what they left over. Texts are GBK, so sizes count bytes, not characters.
 */
#include "plugins/termharvest/keywordtexts.h"

#include "common/httptext.h"
#include "platform/gbk.h"
#include "plugins/textarray/textarray.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 25> kMarkupMarks = {
    "<head>", "<body>", "<a", "&#", "</", "function(", "\\s", "\\n", "\">", "=\"", "\",\"", "\":\"", "/",
    "\\",     "$",      "|",  "<",  ">",  "{",         "\",", ",\"", "[\"", "\"]", "{\"", "\"}",
};

constexpr std::string_view kFullWidthBlank = "\xA1\xA1";

// No keyword is this long: a longer cut is page text, and would only weigh on the window.
constexpr size_t kLongestSuggestion = 500;

// The full-width blank is a two-byte character that a search for the ASCII blank does not find, so
// it is removed separately.
std::string WithoutBlanks(std::string_view text) {
  return ReplaceText(ReplaceText(text, " ", ""), kFullWidthBlank, "");
}

}  // namespace

// Counts how many different marks occur, not how often, and overlapping marks each count: "</a>"
// holds "</", "/", "<" and ">" and scores 4, while "a/b" scores 1.
bool MarkupScore(std::string_view text, int threshold) {
  const auto count = std::count_if(kMarkupMarks.begin(), kMarkupMarks.end(),
                                   [text](std::string_view mark) { return ContainsText(text, mark); });
  return count >= threshold;
}

std::string KeepLetters(std::string_view text, int letterClass) {
  static const std::array<boost::regex, 3> classes = {boost::regex("[a-zA-Z ]"), boost::regex("[a-z ]"),
                                                      boost::regex("[A-Z ]")};
  // An unknown class gives an empty text instead of reading past the array.
  if (letterClass < 0 || letterClass >= static_cast<int>(classes.size())) return {};
  // Matched over UTF-8, where every byte of a multi-byte character lies above the ASCII range;
  // what matches is ASCII, the same in GBK.
  const std::string utf8 = platform::GbkToUtf8(text);
  std::string kept;
  for (boost::sregex_iterator match(utf8.begin(), utf8.end(), classes[letterClass]), end; match != end; ++match) {
    kept += match->str();
  }
  return kept;
}

TextArray HarvestedKeywords(TextArray suggestions, const HarvestFilter& filter) {
  DedupeTexts(suggestions);
  TextArray listed;
  for (std::string& result : suggestions) {
    if (result.size() > kLongestSuggestion || result == filter.keyword || MarkupScore(result, 3)) continue;
    if (filter.lettersOnly) result = KeepLetters(result, kLettersAndBlank);
    if (filter.removeKeyword) result = ReplaceText(result, filter.keyword, "");
    // Tested after the filters, which may have emptied the text: "a b" has two bytes without its
    // blank and stays, "a " has one and goes.
    if (WithoutBlanks(result).size() < 2) continue;
    std::string trimmed = TrimBlanks(result);
    // Trimming comes first so that blanks at the ends do not count: "a b c" stays, "a b c d" has
    // three and goes.
    if (CountOccurrences(trimmed, " ") > 2) continue;
    listed.push_back(std::move(trimmed));
  }
  return listed;
}
