#pragma once
// The one routine through which every deliverable talks HTTP and HTTPS, and the one-call file
// read. Both block the calling thread; on a worker they end at once when it is told to stop
// and hold while it is paused (platform/worker.h).
#include "common/httpexchange.h"
#include "common/httptext.h"

#include <optional>
#include <string>
#include <string_view>

constexpr int kHttpGet = 0;
constexpr int kHttpPost = 1;

constexpr std::string_view kDefaultAgent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; QX7PL; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.648; .NET CLR 3.5.21022)";

// Sends one GET or POST and returns the answer body, in GBK when it declares UTF-8 and is UTF-8;
// empty on failure.
// Its own re-requests of a "301 Moved" answer follow the rules of the automatic redirects.
// A pointer argument left out (nullptr) is told apart from one pointing at an empty text:
//  cookieText     in/out: sent as "Cookie:"; when given, the process's cookie store is off and
//                 the text is merged with the answer's cookies on return
//  answerCookies  out: the value of each "Set-Cookie" line, each followed by "; "
//  headerText     in/out: extra request lines separated by CR LF; on return the whole block sent
//  location       out: the redirect address; the whole answer header text when there is none
//  noAutoRedirect in: redirects are not followed
//  bodyBytes      in/out: the POST body; filled from bodyText when empty at a POST
//  proxy          in: "host:port" of an HTTP proxy for http addresses
//  answerHeaders  out: the final answer's raw header block
ByteSet HttpRequest(std::string_view address, int method = kHttpGet, std::string_view bodyText = {},
                    std::string* cookieText = nullptr, std::string* answerCookies = nullptr,
                    std::string* headerText = nullptr, std::string* location = nullptr,
                    bool noAutoRedirect = false, ByteSet* bodyBytes = nullptr,
                    std::optional<std::string_view> proxy = std::nullopt,
                    std::string* answerHeaders = nullptr);

// HttpRequest's plain GET with the answer body handed back as it came, whatever the answer
// declares: for bytes that are no text, such as an enciphered file.
ByteSet HttpRequestBytes(std::string_view address);

// A plain GET of a file: the body of a 2xx answer as it came (pictures are read too, so nothing
// is converted), empty on any failure. The status code of the final answer (0 when none came)
// tells a failed answer from an empty page; answerHeaders gets its raw header block.
ByteSet HttpReadFile(std::string_view address, int* statusCode = nullptr, bool useHttp10 = false,
                     std::string* answerHeaders = nullptr);

// The pieces of a request and its answer that come from outside, as HttpRequest reads them.
// The absolute address libcurl is given: host, port and path as the address splits them;
// false for an address no connection can be opened to.
bool WireAddress(std::string_view address, std::string& url);
// The redirect address (of the last "Location:" line) and the cookies of the "Set-Cookie" lines
// (each value up to its first ";", followed by "; ") of an answer's header block.
void ReadAnswerHeaders(std::string_view rawHeaders, std::string& location, std::string& cookies);
// True when the answer declares UTF-8: by the charset parameter of its Content-Type line, or by
// "charset=utf-8" within its body's first bytes (letter case ignored, the value perhaps quoted).
bool DeclaresUtf8(std::string_view rawHeaders, std::string_view body);
// Where a "301 Moved" answer sends the request for an address: a Location that names only a
// site keeps the page asked for; one with a path of its own is taken as it is; a relative one
// is resolved. Empty when it leads to no web address.
std::string MovedAddress(const std::string& location, std::string_view address);
