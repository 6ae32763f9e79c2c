// libFuzzer target: what HttpRequest reads from an answer and from the addresses it is given:
// the header lines as libcurl hands them over, Location and Set-Cookie, the "301 Moved"
// re-request address, the charset test and conversion of the body, and the wire address.
#include "common/httprequest.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto pieces = fuzzing::Pieces(data, size, 3);
  const std::string &address = pieces[0], &lines = pieces[1], &body = pieces[2];

  std::string block;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = std::min(lines.find('\n', at), lines.size() - 1) + 1;
    AppendHeaderLine(block, std::string_view(lines).substr(at, end - at));
    at = end;
  }
  std::string location, cookies;
  ReadAnswerHeaders(block, location, cookies);
  if (TextBetween(block, "HTTP/1.1 ", " Moved") == "301" && !location.empty()) {
    std::string url;
    const std::string moved = MovedAddress(location, address);
    if (!moved.empty() && !StartsWithNoCase(moved, "http")) __builtin_trap();
    WireAddress(moved, url);
  }
  std::string cookieText = "session=1; lang=zh";
  MergeCookies(cookieText, cookies);
  if (DeclaresUtf8(block, body)) Utf8ToLocal(body);

  std::string url;
  if (WireAddress(address, url) && !StartsWithNoCase(url, "http")) __builtin_trap();
  UrlPort(address);
  return 0;
}
