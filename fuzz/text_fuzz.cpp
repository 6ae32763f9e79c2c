// libFuzzer target: the text cutting of every page and file the program reads (TextBetween and
// the searches under it) with text, markers, start position and letter-case flag from the input.
#include "common/text.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = fuzzing::Pieces(data, size, 4);
  const std::string& options = pieces[0];
  const int start = options.empty() ? 1 : static_cast<signed char>(options[0]);
  const bool ignoreCase = options.size() > 1 && (options[1] & 1);
  const std::string &left = pieces[1], &right = pieces[2], &text = pieces[3];

  TextBetween(text, left, right, start, ignoreCase);
  TextBefore(text, left, start, ignoreCase);
  TextAfter(text, right, ignoreCase);
  const int first = FindText(text, left, start, ignoreCase);
  const int last = FindLastText(text, left, ignoreCase);
  if (first > static_cast<int>(text.size()) || last > static_cast<int>(text.size())) __builtin_trap();
  ContainsText(text, right);
  return 0;
}
