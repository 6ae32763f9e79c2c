#pragma once
// Text cutting and testing on GBK texts. Positions are 1-based byte positions and a failed
// search gives -1; double-byte characters are stepped over whole, so a match never starts
// on the second byte of one; the ignore-case flag folds ASCII letters only.
#include <string>
#include <string_view>
#include <vector>

// A counted block of bytes (file contents, HTTP bodies, pictures).
using ByteSet = std::string;
// The platform's growable array of texts.
using TextArray = std::vector<std::string>;

// The first position at or after `start` (below 1 counts as 1) where `what` occurs; -1 when
// none. An empty `what` is found at 1 whenever `start` lies inside the text.
int FindText(std::string_view text, std::string_view what, int start = 1, bool ignoreCase = false);
// The last position where `what` occurs in the whole text; -1 when none.
int FindLastText(std::string_view text, std::string_view what, bool ignoreCase = false);

// The text between the first left marker found from `start` and the first right marker after
// it; "#引号" in a marker stands for a double quote. Empty when either marker is missing.
std::string TextBetween(std::string_view text, std::string_view left, std::string_view right,
                        int start = 1, bool ignoreCase = false);
// The text before the first separator found from `start`; empty when there is none.
std::string TextBefore(std::string_view text, std::string_view separator, int start = 1,
                       bool ignoreCase = false);
// The text after the last separator; empty when there is none.
std::string TextAfter(std::string_view text, std::string_view separator, bool ignoreCase = false);
// Every occurrence of `find` replaced by `replacement`; each search goes on after the last
// match, whole characters as FindText steps. An empty `find` changes nothing.
std::string ReplaceText(std::string_view text, std::string_view find, std::string_view replacement);
// True when `what` occurs in the text, ASCII letter case ignored; false for an empty `what`.
bool ContainsText(std::string_view text, std::string_view what);
// Every byte from "A" to "Z" lower-cased, trail bytes of double-byte characters too: for texts
// compared byte for byte (hex digests, file names).
std::string LowerAsciiBytes(std::string_view text);
// The bytes as lower-case hexadecimal digits, two a byte (digests).
std::string LowerHex(std::string_view bytes);

// The pieces between separators, empty ones kept; an empty text is one empty piece. CR LF and ","
// never occur inside a double-byte GBK character, so a plain split is exact for them.
TextArray SplitText(std::string_view text, std::string_view separator);
// The lines between CR LF pairs, empty ones kept; an empty text has none.
TextArray CrLfLines(std::string_view text);

// The "1"/"0" flag convention of the system's files and descriptors.
bool IsTextOne(std::string_view text);
std::string FlagText(int value);

// The whole file cut at its first NUL byte; empty when it cannot be read.
std::string ReadTextFile(std::string_view path);
