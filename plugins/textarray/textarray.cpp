#include "plugins/textarray/textarray.h"

#include "common/httptext.h"

#include <algorithm>
#include <unordered_set>

namespace {

// FindText from a position known to start a character (a match's position or the end of a
// match): the search need not step over the text before it, so a scan stays linear.
int FindFromCharacter(std::string_view text, std::string_view what, int from, bool ignoreCase = false) {
  if (from < 1 || static_cast<size_t>(from) > text.size()) return -1;
  const int at = FindText(text.substr(from - 1), what, 1, ignoreCase);
  return at < 0 ? -1 : at + from - 1;
}

}  // namespace

// The scan is a loop rather than one call per piece, so a long answer cannot run out of stack;
// the results and the clearing rule are those of the one-call-per-piece form.
int ExtractAllBetween(std::string_view text, std::string_view left, std::string_view right,
                      TextArray& target, std::string_view exclude, bool clear, int start,
                      std::string_view find, std::string_view replacement) {
  if (clear) target.clear();
  bool first = true;
  for (;;) {
    // An empty left marker stands at the start position (a search for it would always give 1
    // and never move on).
    const int leftAt = left.empty() ? (start <= static_cast<int>(text.size()) ? std::max(start, 1) : -1)
                       : first      ? FindText(text, left, start)
                                    : FindFromCharacter(text, left, start);
    if (leftAt < 0) break;
    const int pieceAt = leftAt + static_cast<int>(left.size());
    const int rightAt = FindFromCharacter(text, right, pieceAt);
    if (rightAt < 0) break;
    const std::string piece = TrimBlanks(text.substr(pieceAt - 1, rightAt - pieceAt));
    if (piece.empty()) break;
    first = false;
    if (exclude.empty() || !ContainsText(piece, exclude)) {
      target.push_back(find.empty() ? piece : ReplaceText(piece, find, replacement));
    }
    start = rightAt;
  }
  return first ? 0 : static_cast<int>(target.size());
}

bool FindInTexts(std::string_view text, const TextArray& texts, bool exactMode) {
  for (const std::string& element : texts) {
    if (exactMode ? element == text : ContainsText(element, text)) return true;
  }
  return false;
}

void DedupeTexts(TextArray& texts, bool containedMode) {
  TextArray kept;
  kept.reserve(texts.size());
  // Exact repeats are looked up in a set: code lists run to a hundred thousand texts.
  std::unordered_set<std::string> seen;
  for (std::string& element : texts) {
    const bool repeat = containedMode ? FindInTexts(element, kept) : !seen.insert(element).second;
    if (!repeat) kept.push_back(std::move(element));
  }
  texts = std::move(kept);
}

int CountOccurrences(std::string_view text, std::string_view search, bool caseSensitive) {
  if (search.empty()) return 0;
  int count = 0;
  for (int at = 1; (at = FindFromCharacter(text, search, at, !caseSensitive)) > 0;
       at += static_cast<int>(search.size())) {
    ++count;
  }
  return count;
}
