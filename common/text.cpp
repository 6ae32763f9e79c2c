#include "common/text.h"

#include "platform/files.h"

namespace {

bool IsDoubleByteLead(unsigned char byte) { return byte >= 0x80; }

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// True when `what` matches the text at byte index `at` (a character start). Only single-byte
// characters of the text are folded: a trail byte may look like an ASCII letter.
bool MatchesAt(std::string_view text, size_t at, std::string_view what, bool ignoreCase) {
  if (text.size() - at < what.size()) return false;
  for (size_t i = 0; i < what.size(); ++i) {
    const auto a = static_cast<unsigned char>(text[at + i]);
    const auto b = static_cast<unsigned char>(what[i]);
    if (IsDoubleByteLead(a) && i + 1 < what.size()) {
      if (a != b || text[at + i + 1] != what[i + 1]) return false;
      ++i;
    } else if (ignoreCase ? FoldAscii(a) != FoldAscii(b) : a != b) {
      return false;
    }
  }
  return true;
}

// Calls `found` with each 0-based character start where `what` matches, from `from` on, until
// it returns false.
template <typename Found>
void ForEachMatch(std::string_view text, std::string_view what, size_t from, bool ignoreCase,
                  Found found) {
  size_t at = 0;
  // Character starts before `from` are stepped over whole too.
  while (at < from) at += IsDoubleByteLead(static_cast<unsigned char>(text[at])) ? 2 : 1;
  while (at < text.size()) {
    const bool lead = IsDoubleByteLead(static_cast<unsigned char>(text[at]));
    if (lead && at + 1 == text.size()) return;  // a lone lead byte at the end ends the search
    if (MatchesAt(text, at, what, ignoreCase) && !found(at)) return;
    at += lead ? 2 : 1;
  }
}

std::string ReplaceQuoteWord(std::string_view marker) {
  static constexpr std::string_view kQuoteWord = "#引号";
  std::string out;
  size_t at = 0;
  for (size_t hit; (hit = marker.find(kQuoteWord, at)) != std::string_view::npos;
       at = hit + kQuoteWord.size()) {
    out.append(marker.substr(at, hit - at)).push_back('"');
  }
  out.append(marker.substr(at));
  return out;
}

}  // namespace

int FindText(std::string_view text, std::string_view what, int start, bool ignoreCase) {
  if (start < 1) start = 1;
  if (static_cast<size_t>(start) > text.size()) return -1;
  if (what.empty()) return 1;
  int position = -1;
  ForEachMatch(text, what, static_cast<size_t>(start - 1), ignoreCase, [&](size_t at) {
    position = static_cast<int>(at) + 1;
    return false;
  });
  return position;
}

int FindLastText(std::string_view text, std::string_view what, bool ignoreCase) {
  if (text.empty()) return -1;
  if (what.empty()) return 1;
  int position = -1;
  ForEachMatch(text, what, 0, ignoreCase, [&](size_t at) {
    position = static_cast<int>(at) + 1;
    return true;
  });
  return position;
}

std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        int start, bool ignoreCase) {
  const std::string leftMarker = ReplaceQuoteWord(left);
  const std::string rightMarker = ReplaceQuoteWord(right);
  const int leftAt = FindText(text, leftMarker, start, ignoreCase);
  if (leftAt < 0) return {};
  const int from = leftAt + static_cast<int>(leftMarker.size());
  const int rightAt = FindText(text, rightMarker, from, ignoreCase);
  if (rightAt <= from) return {};  // missing, or an empty right marker (found at 1)
  return std::string(text.substr(static_cast<size_t>(from - 1), static_cast<size_t>(rightAt - from)));
}

std::string TextBefore(std::string_view text, std::string_view separator, int start, bool ignoreCase) {
  const int at = FindText(text, separator, start, ignoreCase);
  if (at < 0) return {};
  return std::string(text.substr(0, static_cast<size_t>(at - 1)));
}

std::string TextAfter(std::string_view text, std::string_view separator, bool ignoreCase) {
  const int at = FindLastText(text, separator, ignoreCase);
  if (at < 0) return {};
  return std::string(text.substr(static_cast<size_t>(at - 1) + separator.size()));
}

std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  std::string out;
  size_t copied = 0;  // bytes of the text already in `out`
  // One scan over the text: a match that starts inside the previous one is passed over, just
  // as a new search from the end of that match would not see it.
  ForEachMatch(text, find, 0, false, [&](size_t at) {
    if (at < copied) return true;
    out.append(text.substr(copied, at - copied)).append(replacement);
    copied = at + find.size();
    return true;
  });
  return out.append(text.substr(copied));
}

bool ContainsText(std::string_view text, std::string_view what) {
  return !what.empty() && FindText(text, what, 1, true) > 0;
}

std::string LowerAsciiBytes(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = char(c + 32);
  return lower;
}

TextArray SplitText(std::string_view text, std::string_view separator) {
  TextArray pieces;
  size_t start = 0;
  for (size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size()) {
    pieces.emplace_back(text.substr(start, at - start));
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

TextArray CrLfLines(std::string_view text) { return text.empty() ? TextArray{} : SplitText(text, "\r\n"); }

bool IsTextOne(std::string_view text) { return text == "1"; }

std::string FlagText(int value) { return value == 1 ? "1" : "0"; }

std::string ReadTextFile(std::string_view path) {
  std::string bytes = platform::ReadWholeFile(path);
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  return bytes;
}

std::string LowerHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    hex += kDigits[value >> 4];
    hex += kDigits[value & 0xF];
  }
  return hex;
}
