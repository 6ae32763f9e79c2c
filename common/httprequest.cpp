#include "common/httprequest.h"

#include "platform/worker.h"

#include <curl/curl.h>

#include <QByteArrayView>

#include <algorithm>
#include <vector>

namespace {

// Re-requests of a "301 Moved" answer in a row.
constexpr int kMaxMovedRequests = 5;

bool IsSecure(std::string_view address) { return StartsWithNoCase(address, "https"); }

bool IsWebAddress(std::string_view address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

}  // namespace

bool WireAddress(std::string_view address, std::string& url) {
  const std::string host = SplitUrl(address);
  int port = UrlPort(address);
  if (!IsPlainHostName(host) || port > 65535) return false;
  const bool secure = IsSecure(address);
  const int defaultPort = secure ? 443 : 80;
  url = (secure ? "https://" : "http://") + host;
  if (port != 0 && port != defaultPort) url += ":" + std::to_string(port);
  url += WirePath(UrlPath(address));
  return true;
}

namespace {

// The header lines that go on the wire. A lone CR or LF ends a line too, so none reaches the
// wire inside a line (the agent's among them); empty lines would end the header block.
std::vector<std::string> WireLines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    if (end > at) lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string AgentOf(const std::string& headerText) {
  const int line = FindText(headerText, "User-Agent:", 1, true);
  if (line < 0) return std::string(kDefaultAgent);
  std::string agent = TrimBlanks(TextBetween(headerText, "User-Agent:", "\r\n"));
  // Otherwise the value of the User-Agent line, whatever its letter case and wherever it stands.
  if (agent.empty()) agent = AfterColon(std::string_view(headerText).substr(line - 1));
  // A line break in the agent would end the header line early and start one of its own.
  agent = TrimBlanks(agent.substr(0, agent.find_first_of("\r\n")));
  return agent.empty() ? std::string(kDefaultAgent) : agent;
}

void AddDefaultLine(std::string& headerText, std::string_view name, std::string_view line) {
  if (FindText(headerText, name) > 0) return;
  if (!headerText.empty()) headerText += "\r\n";
  headerText += line;
}

// The cookie a Set-Cookie line sets: its value up to the first ";" (all of it without one).
std::string CookieOfLine(std::string_view line) {
  constexpr std::string_view kMarker = "Set-Cookie:";
  const int at = FindText(line, kMarker);
  if (at < 0) return {};
  const std::string_view rest = line.substr(static_cast<size_t>(at) - 1 + kMarker.size());
  return TrimBlanks(rest.substr(0, rest.find(';')));
}

}  // namespace

void ReadAnswerHeaders(std::string_view rawHeaders, std::string& location, std::string& cookies) {
  for (const std::string& line : SplitText(rawHeaders, "\r\n")) {
    if (FindText(line, "Location:") > 0) location = AfterColon(line);
    if (FindText(line, "Set-Cookie") > 0) cookies += CookieOfLine(line) + "; ";
  }
}

namespace {

// A page's own declaration counts when it begins within its first bytes.
constexpr size_t kBodyDeclarationBytes = 499;

std::string_view TrimHttpBlanks(std::string_view text) {
  const size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") + 1 - begin);
}

// The charset parameter of a Content-Type value, lower-cased: parameter names and the charset
// name go without regard to letter case, and a value may be a quoted string.
std::string CharsetParameter(std::string_view contentType) {
  for (size_t at = contentType.find(';'); at < contentType.size();) {
    ++at;  // past the ";"
    const size_t nameEnd = std::min(contentType.find_first_of("=;", at), contentType.size());
    const std::string name = LowerAsciiBytes(TrimHttpBlanks(contentType.substr(at, nameEnd - at)));
    std::string value;
    at = nameEnd;
    if (at < contentType.size() && contentType[at] == '=') {
      ++at;
      const bool quoted = at < contentType.size() && contentType[at] == '"';
      if (quoted) {
        for (++at; at < contentType.size() && contentType[at] != '"'; ++at) {
          if (contentType[at] == '\\' && at + 1 < contentType.size()) ++at;  // a quoted pair
          value += contentType[at];
        }
      }
      const size_t end = std::min(contentType.find(';', at), contentType.size());
      if (!quoted) value = TrimHttpBlanks(contentType.substr(at, end - at));
      at = end;
    }
    if (name == "charset") return LowerAsciiBytes(value);
  }
  return {};
}

// The value of the last Content-Type line of a header block.
std::string ContentTypeOf(std::string_view rawHeaders) {
  std::string contentType;
  for (const std::string& line : SplitText(rawHeaders, "\r\n")) {
    const size_t colon = line.find(':');
    if (colon != std::string::npos && LowerAsciiBytes(TrimHttpBlanks(line.substr(0, colon))) == "content-type")
      contentType = line.substr(colon + 1);
  }
  return contentType;
}

// "charset=utf-8" in a page's first bytes, in any letter case, the value perhaps in quotes.
bool BodyDeclaresUtf8(std::string_view body) {
  const std::string head = LowerAsciiBytes(body.substr(0, kBodyDeclarationBytes + 16));
  for (size_t at = head.find("charset="); at < kBodyDeclarationBytes; at = head.find("charset=", at + 1)) {
    size_t value = at + 8;
    if (value < head.size() && (head[value] == '"' || head[value] == '\'')) ++value;
    if (head.compare(value, 5, "utf-8") == 0) return true;
  }
  return false;
}

// Bytes that are no UTF-8 are no text in it, whatever the answer declares: converting them would
// destroy them.
bool IsUtf8(std::string_view bytes) { return QByteArrayView(bytes.data(), qsizetype(bytes.size())).isValidUtf8(); }

}  // namespace

bool DeclaresUtf8(std::string_view rawHeaders, std::string_view body) {
  return BodyDeclaresUtf8(body) || CharsetParameter(ContentTypeOf(rawHeaders)) == "utf-8";
}

std::string MovedAddress(const std::string& location, std::string_view address) {
  // Only a scheme at the start makes it absolute: "/login?back=http://x" is relative.
  if (IsWebAddress(location)) {
    const size_t slash = location.find('/', location.find("://") + 3);
    if (slash == std::string::npos || slash + 1 == location.size())
      return location.substr(0, slash) + UrlPath(address);
    return location;
  }
  std::string base;
  if (!WireAddress(address, base)) return {};
  std::string moved;
  CURLU* url = curl_url();
  char* resolved = nullptr;
  if (curl_url_set(url, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &resolved, 0) == CURLUE_OK && IsWebAddress(resolved))
    moved = resolved;
  curl_free(resolved);
  curl_url_cleanup(url);
  return moved;
}

namespace {

// What a "301 Moved" re-request carries on from the requests before it.
struct MovedChain {
  int requestsLeft = kMaxMovedRequests;
  std::chrono::steady_clock::duration spent{};  // the total timeout holds for the chain
  std::string cookieUrl;  // the wire address the caller's cookies were given for; empty: this one
  bool keepBytes = false;  // the body is handed back as it came
};

// Split as the wire splits them, so no cookie line hides behind a lone CR or LF.
std::string WithoutCookieLines(std::string_view headerText) {
  std::string kept;
  for (const std::string& line : WireLines(headerText)) {
    if (StartsWithNoCase(line, "Cookie:")) continue;
    if (!kept.empty()) kept += "\r\n";
    kept += line;
  }
  return kept;
}

ByteSet Request(std::string_view address, int method, std::string_view bodyText, std::string* cookieText,
                std::string* answerCookies, std::string* headerText, std::string* location,
                bool noAutoRedirect, ByteSet* bodyBytes, std::optional<std::string_view> proxy,
                std::string* answerHeaders, MovedChain chain) {
  std::string headers = headerText ? *headerText : std::string();
  HttpExchange exchange;
  exchange.spent = chain.spent;
  exchange.agent = AgentOf(headers);
  if (!WireAddress(address, exchange.url)) return {};
  if (chain.cookieUrl.empty()) chain.cookieUrl = exchange.url;
  const bool cookiesGo = SameHost(exchange.url, chain.cookieUrl);
  if (!cookiesGo) headers = WithoutCookieLines(headers);

  AddDefaultLine(headers, "Referer:", "Referer: " + std::string(address));
  AddDefaultLine(headers, "Accept:", "Accept: */*");
  AddDefaultLine(headers, "Accept-Language:", "Accept-Language: zh-cn");
  AddDefaultLine(headers, "Content-Type:", "Content-Type: application/x-www-form-urlencoded");
  const std::string headersWithoutCookie = headers;
  if (cookieText && !cookieText->empty() && cookiesGo) headers += "\r\nCookie: " + *cookieText;
  if (headerText) *headerText = headers;

  exchange.post = method == kHttpPost;
  if (exchange.post) {
    if (bodyBytes && bodyBytes->empty()) *bodyBytes = ByteSet(bodyText);
    exchange.body = bodyBytes ? *bodyBytes : ByteSet(bodyText);
  }
  exchange.headerLines = WireLines(headers);
  if (proxy && !IsSecure(address)) exchange.proxy = std::string(*proxy);
  exchange.followRedirects = !noAutoRedirect;
  exchange.processCookies = cookieText == nullptr;
  RunHttpExchange(exchange);
  if (platform::StopRequested()) return {};

  const std::string& rawHeaders = exchange.answerHeaders;
  if (answerHeaders) *answerHeaders = rawHeaders;
  std::string newCookies, movedTo;
  ReadAnswerHeaders(rawHeaders, movedTo, newCookies);
  if (cookieText) MergeCookies(*cookieText, newCookies);
  if (answerCookies) *answerCookies = newCookies;
  if (location) *location = movedTo.empty() ? rawHeaders : movedTo;

  if (TextBetween(rawHeaders, "HTTP/1.1 ", " Moved") == "301" && !movedTo.empty() && chain.requestsLeft > 0) {
    const std::string moved = MovedAddress(movedTo, address);
    if (!moved.empty() && RedirectAllowed(exchange.url, moved)) {
      if (location) location->clear();
      // The re-request adds the merged cookie text as its own single Cookie line.
      if (headerText) *headerText = headersWithoutCookie;
      --chain.requestsLeft;
      chain.spent = exchange.spent;
      return Request(moved, method, bodyText, cookieText, answerCookies, headerText, location,
                     noAutoRedirect, bodyBytes, proxy, answerHeaders, std::move(chain));
    }
  }

  const std::string& body = exchange.answerBody;
  if (!chain.keepBytes && DeclaresUtf8(rawHeaders, body) && IsUtf8(body)) return Utf8ToLocal(body);
  return body;
}

}  // namespace

ByteSet HttpRequest(std::string_view address, int method, std::string_view bodyText, std::string* cookieText,
                    std::string* answerCookies, std::string* headerText, std::string* location,
                    bool noAutoRedirect, ByteSet* bodyBytes, std::optional<std::string_view> proxy,
                    std::string* answerHeaders) {
  return Request(address, method, bodyText, cookieText, answerCookies, headerText, location,
                 noAutoRedirect, bodyBytes, proxy, answerHeaders, {});
}

ByteSet HttpRequestBytes(std::string_view address) {
  MovedChain chain;
  chain.keepBytes = true;
  return Request(address, kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr, std::nullopt,
                 nullptr, chain);
}

ByteSet HttpReadFile(std::string_view address, int* statusCode, bool useHttp10, std::string* answerHeaders) {
  if (statusCode) *statusCode = 0;
  if (answerHeaders) answerHeaders->clear();
  HttpExchange exchange;
  if (!WireAddress(address, exchange.url)) return {};
  exchange.agent = std::string(kDefaultAgent);
  exchange.http10 = useHttp10;
  const bool completed = RunHttpExchange(exchange);
  if (statusCode) *statusCode = exchange.status;
  if (answerHeaders) *answerHeaders = exchange.answerHeaders;
  return completed && exchange.status / 100 == 2 ? exchange.answerBody : ByteSet();
}
