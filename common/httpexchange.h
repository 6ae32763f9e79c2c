#pragma once
// One HTTP exchange over libcurl, the core under HttpRequest and HttpReadFile: one easy handle,
// redirects followed as the original request stack did, the calling worker's stop and pause
// honoured inside the transfer, connect, idle and total timeouts from the settings.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HttpExchange {
  // The request.
  std::string url;                       // absolute "http://" or "https://" address
  bool post = false;
  std::string body;                      // POST body
  std::vector<std::string> headerLines;  // sent in this order, after Host and User-Agent
  std::string agent;
  std::string proxy;                     // "host:port" of an HTTP proxy; empty: direct
  bool followRedirects = true;
  bool processCookies = false;           // use the process's cookie store
  bool http10 = false;
  // In/out: the time the request has taken so far, pauses of the worker not counted; a request
  // made of several exchanges hands it on, so that the total timeout holds for them together.
  std::chrono::steady_clock::duration spent{};

  // The answer; the headers and status are those of the final answer only.
  bool completed = false;  // the whole answer was read
  int status = 0;          // 0 when no answer came
  std::string answerHeaders;
  std::string answerBody;
};

// Sets libcurl up once for the process. Transfers run without signals, so a peer that closes
// its end while we write must not end the program: broken pipes are ignored.
void PrepareCurl();

// Carries out the exchange; false when no whole answer was read (unreachable host, certificate
// problem, timeout, or the calling worker told to stop).
bool RunHttpExchange(HttpExchange& exchange);

// The rules every redirect follows, libcurl's and HttpRequest's own "301 Moved" re-requests,
// between absolute addresses: onward to https always, back from https to http never;
bool RedirectAllowed(std::string_view from, std::string_view to);
// and the caller's cookies only to the host (and port) they were given for.
bool SameHost(std::string_view url, std::string_view other);

// Adds one answer header line as libcurl hands it over to the header block: a status line
// starts the block anew.
void AppendHeaderLine(std::string& block, std::string_view line);

// The path and query of an address with the bytes libcurl refuses (blanks, controls, non-ASCII
// GBK bytes) percent-encoded.
std::string WirePath(std::string_view path);
// True for a host name libcurl may connect to: letters, digits, ".", "-" and "_".
bool IsPlainHostName(std::string_view host);

// Connect, idle and total timeouts in seconds, and the most bytes an answer read into memory may
// have (header block and body together); an answer past a limit fails as a broken connection
// does. The total counts from the start of a request to its end, redirects included, pauses of
// the worker not.
struct HttpSettings {
  int connectTimeoutSeconds = 30;
  int idleTimeoutSeconds = 60;
  long long maxAnswerBytes = 64LL << 20;
  int totalTimeoutSeconds = 120;
};
// Each program reads them once at start from its section of setup.ini ("HttpConnectTimeout",
// "HttpIdleTimeout", "HttpMaxAnswerBytes", "HttpTotalTimeout"); until then the defaults hold.
void LoadHttpSettings(std::string_view section);
HttpSettings CurrentHttpSettings();

// While one lives, every exchange of the calling thread ends, failed, once the time given at
// its making has passed: a limit in all for one request, connecting and redirects included.
class HttpDeadline {
 public:
  explicit HttpDeadline(std::chrono::milliseconds fromNow);
  ~HttpDeadline();
  HttpDeadline(const HttpDeadline&) = delete;
  HttpDeadline& operator=(const HttpDeadline&) = delete;

 private:
  std::optional<std::chrono::steady_clock::time_point> outer_;
};
