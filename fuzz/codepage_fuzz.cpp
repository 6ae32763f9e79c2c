// libFuzzer target: code-page conversions of outside texts (UTF-8 answers, GBK files, UTF-16
// units) and the path parts and URL encoding done on them.
#include "common/codepage.h"
#include "common/httptext.h"
#include "fuzz_support.h"
#include "platform/gbk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  constexpr int kCodePages[] = {platform::kCodePageAnsi, platform::kCodePageGbk, platform::kCodePageUtf8,
                                platform::kCodePageUtf16, 437};
  for (const int from : kCodePages)
    for (const int to : kCodePages) platform::Recode(bytes, from, to);
  Utf8ToLocal(bytes);
  ConvertCodePage(bytes);
  GbkToUtf8(bytes);
  TextToUtf16(bytes, platform::kCodePageGbk);
  Utf16ToText(bytes, platform::kCodePageUtf8);
  // GBK that comes back from the window is the GBK that went in, for text that is valid GBK.
  const std::string gbk = platform::Utf8ToGbk(platform::GbkToUtf8(bytes));
  if (platform::FromQString(platform::ToQString(gbk)) != gbk) __builtin_trap();
  UrlEncode(bytes, true);
  FileNameOfPath(bytes);
  ExtensionOfPath(bytes);
  return 0;
}
