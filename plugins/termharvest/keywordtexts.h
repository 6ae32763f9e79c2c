#pragma once
// Tests and filters over harvested suggestions.
#include "common/text.h"

#include <string>
#include <string_view>

// True when the text holds at least `threshold` of the marks of web-page or script text
// (tags, entities, escapes, JSON punctuation, slashes), letter case ignored.
bool MarkupScore(std::string_view text, int threshold = 2);

// Letter classes of KeepLetters.
constexpr int kLettersAndBlank = 0;       // [a-zA-Z ]
constexpr int kLowerLettersAndBlank = 1;  // [a-z ]
constexpr int kUpperLettersAndBlank = 2;  // [A-Z ]
// The characters of the text that are of the class, in order. Double-byte characters are taken
// whole, so one whose second byte is a letter's code gives no letter.
std::string KeepLetters(std::string_view text, int letterClass);

struct HarvestFilter {
  std::string keyword;
  bool lettersOnly = false;    // keep Latin letters and blanks only
  bool removeKeyword = false;  // take the keyword out of each result
};
// The suggestions the harvester lists, in order: repeats, texts of more than 500 bytes, the
// keyword itself, page or script text, results of less than two bytes or with more than two
// blanks left out, the rest trimmed.
TextArray HarvestedKeywords(TextArray suggestions, const HarvestFilter& filter);
