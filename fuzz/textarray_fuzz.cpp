// libFuzzer target: the text-array routines the tools cut service answers with: every marked
// piece of a page, repeats removed, looked up and counted, with markers and flags from the input.
#include "fuzz_support.h"
#include "plugins/textarray/textarray.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = fuzzing::Pieces(data, size, 6);
  const std::string& options = pieces[0];
  const int start = options.empty() ? 1 : static_cast<signed char>(options[0]);
  const int flags = options.size() > 1 ? options[1] : 0;
  const std::string &left = pieces[1], &right = pieces[2], &exclude = pieces[3], &find = pieces[4];
  const std::string& page = pieces[5];

  TextArray texts{"kept"};
  ExtractAllBetween(page, left, right, texts, exclude, flags & 1, start, find, "#");
  DedupeTexts(texts, flags & 2);
  FindInTexts(find, texts, flags & 4);
  CountOccurrences(page, left, flags & 8);
  ReplaceText(page, find, right);
  return 0;
}
