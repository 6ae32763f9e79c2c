#pragma once
// Routines over texts and text arrays shared by the tools: every marked piece of a page, an
// array without repeats, a text looked up in an array, and counted occurrences.
#include "common/text.h"

#include <string>
#include <string_view>

// Appends to `target` every trimmed text between a left marker and the next right marker,
// scanning from `start`; the right marker found serves as the next left one. A piece that
// contains `exclude` (letter case ignored) is skipped; `find` is replaced by `replacement` in
// the rest. An empty piece ends the scan. Gives the element count of `target` after the scan,
// or 0 when the first search found nothing. `clear` empties `target` first.
int ExtractAllBetween(std::string_view text, std::string_view left, std::string_view right,
                      TextArray& target, std::string_view exclude = {}, bool clear = false,
                      int start = 1, std::string_view find = {}, std::string_view replacement = {});

// Removes later repeats in place: exact ones, or with `containedMode` an element contained
// (letter case ignored) in an earlier kept one.
void DedupeTexts(TextArray& texts, bool containedMode = false);

// With `exactMode`, true when an element equals `text`; otherwise true when an element
// contains it, letter case ignored (an empty text is never contained).
bool FindInTexts(std::string_view text, const TextArray& texts, bool exactMode = false);

// Non-overlapping occurrences of `search` in `text`; letter case ignored unless `caseSensitive`.
int CountOccurrences(std::string_view text, std::string_view search, bool caseSensitive = false);
