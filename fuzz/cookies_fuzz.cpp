// libFuzzer target: MergeCookies with the caller's cookie text and an answer's cookies, and the
// blank and colon handling of header values.
#include "common/httptext.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto pieces = fuzzing::Pieces(data, size, 2);
  std::string &cookieText = pieces[0], &answerCookies = pieces[1];
  AfterColon(answerCookies);
  StartsWithNoCase(cookieText, answerCookies);
  MergeCookies(cookieText, answerCookies);
  // A merge of the merged text with nothing new keeps it as it is.
  std::string again = cookieText, none;
  MergeCookies(again, none);
  if (again != cookieText) __builtin_trap();
  return 0;
}
