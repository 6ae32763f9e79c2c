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

// Sends one GET or POST and returns the answer body (UTF-8 answers in GBK); empty on failure.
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

// A plain GET of a file: the body of a 2xx answer, empty on any failure. The status code of the
// final answer (0 when none came) tells a failed answer from an empty page.
ByteSet HttpReadFile(std::string_view address, int* statusCode = nullptr, bool useHttp10 = false);
