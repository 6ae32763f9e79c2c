#include "common/httprequest.h"

#include "tests/support/loopback_server.h"
#include "tests/support/tls_server.h"
#include "tests/support/loopback_socket.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>


#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

using testsupport::LoopbackServer;
using testsupport::RawRequest;
using testsupport::Readable;

const std::string kDefaultHeaderTail =
    "Accept: */*\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded";

std::string HostLine(const LoopbackServer& server) {
  return "Host: 127.0.0.1:" + std::to_string(server.port());
}

// A port on 127.0.0.1 where nothing listens.
int ClosedPort() {
  int port = 0;
  ::close(testsupport::BindLoopback(&port, 0));
  return port;
}

// Every header line of a request named `name` (letter case ignored), in order.
std::vector<std::string> HeaderValues(const RawRequest& request, const std::string& name) {
  std::vector<std::string> values;
  std::string rest = request.headers + "\r\n";
  for (size_t at = 0, end; (end = rest.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = rest.substr(at, end - at);
    if (line.size() > name.size() && strncasecmp(line.c_str(), (name + ":").c_str(), name.size() + 1) == 0)
      values.push_back(AfterColon(line));
  }
  return values;
}

// True when a CR or LF stands outside a CR LF pair.
bool HasBareLineBreak(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) return true;
    if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) return true;
  }
  return false;
}

TEST(HttpRequestTest, PlainGetSendsTheDefaultHeaderBlock) {
  LoopbackServer server([](const RawRequest&) { return LoopbackServer::Answer("hello"); });
  const std::string address = server.address() + "/page?x=1";
  std::string headerText, answerHeaders;
  EXPECT_EQ(HttpRequest(address, kHttpGet, {}, nullptr, nullptr, &headerText, nullptr, false, nullptr,
                        std::nullopt, &answerHeaders),
            "hello");
  ASSERT_EQ(server.requests().size(), 1u);
  const RawRequest request = server.requests()[0];
  EXPECT_EQ(request.bytes.substr(0, request.bytes.find("\r\n")), "GET /page?x=1 HTTP/1.1");
  EXPECT_EQ(request.headers, HostLine(server) + "\r\nUser-Agent: " + std::string(kDefaultAgent) +
                                 "\r\nReferer: " + address + "\r\n" + kDefaultHeaderTail);
  EXPECT_EQ(headerText, "Referer: " + address + "\r\n" + kDefaultHeaderTail);
  EXPECT_TRUE(answerHeaders.starts_with("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"));
  EXPECT_TRUE(answerHeaders.ends_with("\r\n\r\n"));
}

TEST(HttpRequestTest, CallerLinesComeFirstAndDefaultsAreAddedByExactName) {
  LoopbackServer server([](const RawRequest&) { return LoopbackServer::Answer("{}"); });
  const std::string address = server.address() + "/rate";

  std::string apikey = "apikey: K123\r\n";
  HttpRequest(address, kHttpGet, {}, nullptr, nullptr, &apikey);
  EXPECT_EQ(apikey, "apikey: K123\r\n\r\nReferer: " + address + "\r\n" + kDefaultHeaderTail);

  // The lower-case Referer line is kept and the default one is added as well.
  std::string lowerReferer = "referer: http://elsewhere/\r\nAccept: text/plain";
  HttpRequest(address, kHttpGet, {}, nullptr, nullptr, &lowerReferer);
  EXPECT_EQ(lowerReferer, "referer: http://elsewhere/\r\nAccept: text/plain\r\nReferer: " + address +
                              "\r\nAccept-Language: zh-cn\r\nContent-Type: application/x-www-form-urlencoded");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  // No empty line reaches the wire: it would end the header block.
  EXPECT_EQ(requests[0].headers.find("\r\n\r\n"), std::string::npos);
  EXPECT_EQ(HeaderValues(requests[0], "apikey"), std::vector<std::string>{"K123"});
  EXPECT_EQ(HeaderValues(requests[0], "Referer"), std::vector<std::string>{address});
  EXPECT_EQ(HeaderValues(requests[1], "Referer"), (std::vector<std::string>{"http://elsewhere/", address}));
  EXPECT_EQ(HeaderValues(requests[1], "Accept"), std::vector<std::string>{"text/plain"});
}

TEST(HttpRequestTest, AgentComesFromTheCallersUserAgentLine) {
  LoopbackServer server([](const RawRequest&) { return LoopbackServer::Answer(""); });
  struct Case {
    std::string headerText;
    std::string agent;
  } cases[] = {
      {"User-Agent: Custom/1.0\r\n", "Custom/1.0"},
      {"user-agent: lower/2", "lower/2"},
      {"USER-AGENT:Solo", "Solo"},
      {"apikey: k\r\nuser-agent:  Mixed/3  \r\nX-Other: 1", "Mixed/3"},
      {"X-Other: 1", std::string(kDefaultAgent)},
      // A lone CR or LF ends the line: it never reaches the wire inside the agent.
      {"User-Agent: A\rX-Other: 2", "A"},
      {"User-Agent: B\nInjected", "B"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.headerText);
    HttpRequest(server.address() + "/", kHttpGet, {}, nullptr, nullptr, &c.headerText);
    const RawRequest request = server.requests().back();
    EXPECT_EQ(HeaderValues(request, "User-Agent"), std::vector<std::string>{c.agent});
    // No line break of the agent text starts a header line of its own.
    EXPECT_LE(HeaderValues(request, "X-Other").size(), 1u);
    EXPECT_FALSE(HasBareLineBreak(request.headers)) << Readable(request.headers);
  }
}

TEST(HttpRequestTest, PostSendsTheBodyAndHandsTheFilledBytesBack) {
  LoopbackServer server([](const RawRequest& request) { return LoopbackServer::Answer("got " + request.body); });
  ByteSet bodyBytes;
  EXPECT_EQ(HttpRequest(server.address() + "/form", kHttpPost, "a=1&b=中", nullptr, nullptr, nullptr, nullptr,
                        false, &bodyBytes),
            "got a=1&b=中");
  EXPECT_EQ(bodyBytes, "a=1&b=中");
  ByteSet given = "raw=1";
  EXPECT_EQ(HttpRequest(server.address() + "/form", kHttpPost, "ignored", nullptr, nullptr, nullptr, nullptr,
                        false, &given),
            "got raw=1");
  EXPECT_EQ(HttpRequest(server.address() + "/form", kHttpPost), "got ");
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(HeaderValues(requests[0], "Content-Length"), std::vector<std::string>{"8"});
  EXPECT_EQ(HeaderValues(requests[0], "Content-Type"),
            std::vector<std::string>{"application/x-www-form-urlencoded"});
  EXPECT_TRUE(HeaderValues(requests[0], "Expect").empty());
  EXPECT_EQ(HeaderValues(requests[2], "Content-Length"), std::vector<std::string>{"0"});
}

TEST(HttpRequestTest, CallersCookieTextIsSentAndMerged) {
  LoopbackServer server([](const RawRequest&) {
    return LoopbackServer::Answer("", "text/html", "HTTP/1.1 200 OK",
                                  "Set-Cookie: b=3; path=/\r\nSet-Cookie: c=4\r\nSet-Cookie: a=deleted; path=/\r\n");
  });
  std::string cookies = "a=1; b=2; d=5", answerCookies = "stale";
  HttpRequest(server.address() + "/", kHttpGet, {}, &cookies, &answerCookies);
  EXPECT_EQ(HeaderValues(server.requests()[0], "Cookie"), std::vector<std::string>{"a=1; b=2; d=5"});
  EXPECT_EQ(answerCookies, "b=3;c=4;a=deleted;");
  EXPECT_EQ(cookies, "b=3; c=4; d=5");
  // Given empty, the cookie text sends no Cookie line and still takes the answer's cookies.
  std::string empty;
  HttpRequest(server.address() + "/", kHttpGet, {}, &empty);
  EXPECT_TRUE(HeaderValues(server.requests()[1], "Cookie").empty());
  EXPECT_EQ(empty, "b=3; c=4");
}

TEST(HttpRequestTest, WithoutCookieTextTheProcessStoreKeepsCookies) {
  LoopbackServer server([](const RawRequest&) {
    return LoopbackServer::Answer("", "text/html", "HTTP/1.1 200 OK", "Set-Cookie: kept=1; path=/store\r\n");
  });
  HttpRequest(server.address() + "/store/a");
  HttpRequest(server.address() + "/store/b");
  std::string own = "mine=2";
  HttpRequest(server.address() + "/store/c", kHttpGet, {}, &own);
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(HeaderValues(requests[0], "Cookie").empty());
  EXPECT_EQ(HeaderValues(requests[1], "Cookie"), std::vector<std::string>{"kept=1"});
  EXPECT_EQ(HeaderValues(requests[2], "Cookie"), std::vector<std::string>{"mine=2"});
}

TEST(HttpRequestTest, LocationAndAnswerHeadersWithoutAutomaticRedirect) {
  const std::string bigHeader = "X-Big: " + std::string(6000, 'x') + "\r\n";
  LoopbackServer server([&](const RawRequest& request) {
    if (request.target == "/moved")
      return LoopbackServer::Answer("away", "text/html", "HTTP/1.1 302 Found",
                                    bigHeader + "Location: http://127.0.0.1:1/next\r\nSet-Cookie: late=1\r\n");
    if (request.target == "/content")
      return LoopbackServer::Answer("here", "text/html", "HTTP/1.1 200 OK", "Content-Location: /real\r\n");
    return LoopbackServer::Answer("plain");
  });
  std::string location, answerHeaders, answerCookies;
  EXPECT_EQ(HttpRequest(server.address() + "/moved", kHttpGet, {}, nullptr, &answerCookies, nullptr, &location,
                        true, nullptr, std::nullopt, &answerHeaders),
            "away");
  EXPECT_EQ(location, "http://127.0.0.1:1/next");
  // The header block is read whole, also past 5000 bytes.
  EXPECT_NE(answerHeaders.find(bigHeader), std::string::npos);
  EXPECT_EQ(answerCookies, "late=1; ");

  HttpRequest(server.address() + "/content", kHttpGet, {}, nullptr, nullptr, nullptr, &location);
  EXPECT_EQ(location, "/real");
  HttpRequest(server.address() + "/plain", kHttpGet, {}, nullptr, nullptr, nullptr, &location, false, nullptr,
              std::nullopt, &answerHeaders);
  EXPECT_EQ(location, answerHeaders);
  EXPECT_TRUE(location.starts_with("HTTP/1.1 200 OK\r\n"));
}

TEST(HttpRequestTest, AnswerHeaderLinesEndInCrLfAlsoWhenThePeerSendsLfOnly) {
  LoopbackServer server([](const RawRequest&) {
    return std::string("HTTP/1.1 302 Found\nLocation: /next\nSet-Cookie: a=1; path=/\nContent-Length: 2\n\nok");
  });
  std::string location, answerHeaders, answerCookies;
  EXPECT_EQ(HttpRequest(server.address() + "/", kHttpGet, {}, nullptr, &answerCookies, nullptr, &location, true,
                        nullptr, std::nullopt, &answerHeaders),
            "ok");
  EXPECT_EQ(answerHeaders, "HTTP/1.1 302 Found\r\nLocation: /next\r\nSet-Cookie: a=1; path=/\r\nContent-Length: 2\r\n\r\n");
  EXPECT_EQ(location, "/next");
  EXPECT_EQ(answerCookies, "a=1; ");
}

TEST(HttpRequestTest, AutomaticRedirectsHandBackTheFinalAnswerOnly) {
  LoopbackServer server([](const RawRequest& request) {
    if (request.target == "/a")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 302 Found", "Location: /b\r\nX-First: 1\r\n");
    if (request.target == "/loop")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 302 Found", "Location: /loop\r\n");
    return LoopbackServer::Answer(request.method + " at b");
  });
  std::string answerHeaders, location;
  EXPECT_EQ(HttpRequest(server.address() + "/a", kHttpPost, "x=1", nullptr, nullptr, nullptr, &location, false,
                        nullptr, std::nullopt, &answerHeaders),
            "GET at b");
  EXPECT_TRUE(answerHeaders.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(answerHeaders.find("X-First"), std::string::npos);
  EXPECT_EQ(location, answerHeaders);
  EXPECT_EQ(server.requests().size(), 2u);

  // A redirect loop ends after a bounded number of requests with the last answer.
  HttpRequest(server.address() + "/loop", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr,
              std::nullopt, &answerHeaders);
  EXPECT_TRUE(answerHeaders.starts_with("HTTP/1.1 302 Found"));
  EXPECT_LE(server.requests().size(), 2u + 11u);
}

TEST(HttpRequestTest, CallersCookiesFollowRedirectsOnTheSameHostOnly) {
  LoopbackServer other([](const RawRequest&) { return LoopbackServer::Answer("other"); });
  LoopbackServer server([&](const RawRequest& request) {
    if (request.target == "/here")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 302 Found", "Location: /there\r\n");
    if (request.target == "/away")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 307 Temporary Redirect",
                                    "Location: " + other.address() + "/x\r\n");
    return LoopbackServer::Answer("there");
  });
  std::string cookies = "sid=1";
  EXPECT_EQ(HttpRequest(server.address() + "/here", kHttpGet, {}, &cookies), "there");
  EXPECT_EQ(HeaderValues(server.requests().back(), "Cookie"), std::vector<std::string>{"sid=1"});
  EXPECT_EQ(HttpRequest(server.address() + "/away", kHttpPost, "p=1", &cookies), "other");
  const RawRequest moved = other.requests().back();
  EXPECT_TRUE(HeaderValues(moved, "Cookie").empty());
  EXPECT_EQ(moved.method, "POST");  // 307 keeps the method and body
  EXPECT_EQ(moved.body, "p=1");
}

TEST(HttpRequestTest, MovedAnswerIsRequestedAgainWithOneCookieLine) {
  LoopbackServer target([](const RawRequest& request) { return LoopbackServer::Answer("moved " + request.target); });
  LoopbackServer origin([&](const RawRequest& request) {
    if (request.target == "/site")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved Permanently",
                                    "Location: " + origin.address() + "/landing\r\nSet-Cookie: s=9; path=/\r\n");
    if (request.target == "/landing") return LoopbackServer::Answer("landed");
    if (request.target == "/path")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: " + target.address() + "/new\r\n");
    return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: /relative\r\n");
  });
  std::string cookies = "a=1", headerText;
  EXPECT_EQ(HttpRequest(origin.address() + "/site", kHttpGet, {}, &cookies, nullptr, &headerText, nullptr, true),
            "landed");
  ASSERT_EQ(origin.requests().size(), 2u);
  const RawRequest again = origin.requests()[1];
  EXPECT_EQ(HeaderValues(again, "Cookie"), std::vector<std::string>{"s=9; a=1"});
  EXPECT_EQ(HeaderValues(again, "Referer"), std::vector<std::string>{origin.address() + "/site"});
  EXPECT_EQ(cookies, "s=9; a=1");
  EXPECT_TRUE(headerText.ends_with("\r\nCookie: s=9; a=1"));
  EXPECT_EQ(headerText.find("Cookie: a=1"), std::string::npos);

  EXPECT_EQ(HttpRequest(origin.address() + "/path", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, true),
            "moved /new");
  // "/relative" answers 301 Moved again and again: the re-requests stop after a handful.
  const size_t before = origin.requests().size();
  std::string answerHeaders;
  HttpRequest(origin.address() + "/start", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, true, nullptr,
              std::nullopt, &answerHeaders);
  EXPECT_EQ(origin.requests().size() - before, 6u);
  EXPECT_EQ(origin.requests().back().target, "/relative");
  EXPECT_TRUE(answerHeaders.starts_with("HTTP/1.1 301 Moved"));
}

TEST(HttpRequestTest, MovedToAnotherHostGoesWithoutTheCallersCookies) {
  LoopbackServer origin([](const RawRequest&) { return std::string(); });  // answers once `other` exists
  LoopbackServer other([&](const RawRequest& request) {
    if (request.target == "/bounce")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: " + origin.address() + "/back\r\n");
    return LoopbackServer::Answer("other " + request.target);
  });
  origin.setResponder([&](const RawRequest& request) {
    if (request.target.starts_with("/away"))
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: " + other.address() + "\r\n");
    if (request.target == "/round")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: " + other.address() + "/bounce\r\n");
    return LoopbackServer::Answer("home " + request.target);
  });
  std::string cookies = "a=1", headerText = "Cookie: c=3\r\nX-Keep: 1";
  EXPECT_EQ(HttpRequest(origin.address() + "/away?q=1", kHttpGet, {}, &cookies, nullptr, &headerText, nullptr, true),
            "other /away?q=1");
  EXPECT_EQ(HeaderValues(origin.requests().back(), "Cookie"), (std::vector<std::string>{"c=3", "a=1"}));
  const RawRequest moved = other.requests().back();
  EXPECT_TRUE(HeaderValues(moved, "Cookie").empty());
  EXPECT_EQ(HeaderValues(moved, "X-Keep"), std::vector<std::string>{"1"});
  EXPECT_EQ(headerText.find("Cookie"), std::string::npos);  // the block that was sent last
  EXPECT_EQ(cookies, "a=1");
  // A lone LF ends a line on the wire, so a cookie line after one stays behind as well.
  headerText = "X-Keep: 2\nCookie: d=4";
  EXPECT_EQ(HttpRequest(origin.address() + "/away?q=2", kHttpGet, {}, &cookies, nullptr, &headerText, nullptr, true),
            "other /away?q=2");
  EXPECT_TRUE(HeaderValues(other.requests().back(), "Cookie").empty());
  EXPECT_EQ(HeaderValues(other.requests().back(), "X-Keep"), std::vector<std::string>{"2"});

  // Back on the host they were given for, the cookies go along again.
  EXPECT_EQ(HttpRequest(origin.address() + "/round", kHttpGet, {}, &cookies, nullptr, nullptr, nullptr, true),
            "home /back");
  EXPECT_TRUE(HeaderValues(other.requests().back(), "Cookie").empty());
  EXPECT_EQ(HeaderValues(origin.requests().back(), "Cookie"), std::vector<std::string>{"a=1"});
}

// The one rule for libcurl's redirects and the routine's own "301 Moved" re-requests.
TEST(HttpRequestTest, RedirectsNeverLeaveHttpsAndCookiesStayWithTheirHost) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
    bool sameHost;
  } cases[] = {
      {"http://a.example/x", "http://a.example/y", true, true},
      {"http://a.example/x", "https://a.example/y", true, true},
      {"https://a.example/x", "https://b.example/", true, false},
      {"https://a.example/x", "http://a.example/x", false, true},
      {"HTTPS://a.example/x", "Http://a.example/x", false, true},
      {"http://127.0.0.1:8080/x", "http://127.0.0.1:8081/x", true, false},
      {"http://a.example/x", "ftp://a.example/x", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(RedirectAllowed(c.from, c.to), c.allowed);
    EXPECT_EQ(SameHost(c.from, c.to), c.sameHost);
  }
}

TEST(HttpRequestTest, MovedAnswerWithoutLocationIsNotRequestedAgain) {
  for (const char* lines : {"", "Location: \r\n", "Location: ftp://127.0.0.1/x\r\n"}) {
    SCOPED_TRACE(lines);
    LoopbackServer server([&](const RawRequest&) {
      return LoopbackServer::Answer("gone", "text/html", "HTTP/1.1 301 Moved", lines);
    });
    EXPECT_EQ(HttpRequest(server.address() + "/x", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, true), "gone");
    EXPECT_EQ(server.requests().size(), 1u);
  }
}

TEST(HttpRequestTest, MovedToARelativeAddressThatNamesAnotherInItsQuery) {
  LoopbackServer server([](const RawRequest& request) {
    if (request.target == "/x")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: /login?back=http://a.example\r\n");
    return LoopbackServer::Answer("at " + request.target);
  });
  EXPECT_EQ(HttpRequest(server.address() + "/x", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, true),
            "at /login?back=http://a.example");
}

TEST(HttpRequestTest, Utf8AnswersAreConvertedByDeclaration) {
  const std::string utf8 = u8"中文";
  const auto bodyWithCharsetAt = [&](size_t position) {
    return std::string(position - 1, ' ') + "charset=utf-8" + utf8;
  };
  std::string binary;
  for (int byte = 0; byte < 256; ++byte) binary += char(byte);
  struct Case {
    const char* name;
    std::string contentType;
    std::string body;
    bool converted;
  } cases[] = {
      {"header", "text/html; charset=utf-8", utf8, true},
      {"upper-case header", "text/html; charset=UTF-8", utf8, true},
      {"quoted, name in mixed case", "text/html;Charset=\"utf-8\"", utf8, true},
      {"another charset", "text/html; charset=gbk", "\xD6\xD0", false},
      {"body at byte 499", "text/html", bodyWithCharsetAt(499), true},
      {"body at byte 500", "text/html", bodyWithCharsetAt(500), false},
      {"meta tag in upper case", "text/html", "<meta charset=\"UTF-8\">" + utf8, true},
      {"binary bytes", "text/plain; charset=utf-8", binary, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const RawRequest&) { return LoopbackServer::Answer(c.body, c.contentType); });
    const ByteSet body = HttpRequest(server.address() + "/");
    EXPECT_EQ(body, c.converted ? Utf8ToLocal(c.body) : c.body);
  }
}

TEST(HttpRequestTest, OnlyTheContentTypeCharsetParameterDeclaresUtf8) {
  struct Case {
    const char* headers;
    bool declared;
  } cases[] = {
      {"HTTP/1.1 200 OK\r\ncontent-type: text/plain;  CHARSET=Utf-8 \r\n\r\n", true},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/plain; format=flowed; charset=\"utf-8\"\r\n\r\n", true},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/plain; title=\"a;charset=utf-8\"\r\n\r\n", false},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-16\r\nX-Note: charset=utf-8\r\n\r\n", false},
      {"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Type: text/plain; charset=gbk\r\n\r\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headers);
    EXPECT_EQ(DeclaresUtf8(c.headers, "body"), c.declared);
  }
}

TEST(HttpRequestBytesTest, HandsTheBodyBackAsItCameWhateverItDeclares) {
  // Enciphered bytes may well decode as UTF-8; these do, and stay as they are all the same.
  const std::string enciphered = u8"\u00e9\u4e2d\U0001F600 charset=utf-8";
  LoopbackServer server([&](const RawRequest& request) {
    if (request.target == "/old")
      return LoopbackServer::Answer("", "text/html", "HTTP/1.1 301 Moved", "Location: /management.txt\r\n");
    return LoopbackServer::Answer(enciphered, "text/plain; charset=utf-8");
  });
  EXPECT_NE(HttpRequest(server.address() + "/management.txt"), enciphered);
  EXPECT_EQ(HttpRequestBytes(server.address() + "/management.txt"), enciphered);
  EXPECT_EQ(HttpRequestBytes(server.address() + "/old"), enciphered);
  const RawRequest request = server.requests().back();
  EXPECT_EQ(request.target, "/management.txt");
  EXPECT_EQ(request.method, "GET");
}

TEST(HttpRequestTest, AddressesWithoutSchemeOrWithAProxy) {
  LoopbackServer server([](const RawRequest& request) { return LoopbackServer::Answer("at " + request.target); });
  EXPECT_EQ(HttpRequest("127.0.0.1:" + std::to_string(server.port()) + "/NoScheme"), "at /NoScheme");
  EXPECT_EQ(HttpRequest("http://shop.example.invalid/p?q=1", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr,
                        false, nullptr, "127.0.0.1:" + std::to_string(server.port())),
            "at http://shop.example.invalid/p?q=1");
  // The proxy serves http addresses only.
  const std::string secure = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  EXPECT_EQ(HttpRequest(secure, kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, false, nullptr,
                        "127.0.0.1:" + std::to_string(server.port())),
            "");
  EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpRequestTest, FailuresGiveAnEmptyBody) {
  LoopbackServer server([](const RawRequest&) { return LoopbackServer::Answer("plain http"); });
  // Unreachable host: the out arguments are those of an answer without headers.
  std::string location = "before", answerHeaders = "before", cookies = "a = 1";
  EXPECT_EQ(HttpRequest("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", kHttpGet, {}, &cookies, nullptr,
                        nullptr, &location, false, nullptr, std::nullopt, &answerHeaders),
            "");
  EXPECT_EQ(location, "");
  EXPECT_EQ(answerHeaders, "");
  EXPECT_EQ(cookies, "a=1");
  // A host followed by "?" cannot be connected to: nothing is sent and nothing changed.
  location = "before";
  const std::string queryInHost = "http://127.0.0.1?q=1";
  EXPECT_EQ(HttpRequest(queryInHost, kHttpGet, {}, nullptr, nullptr, nullptr, &location), "");
  EXPECT_EQ(location, "before");
  EXPECT_EQ(server.requests().size(), 0u);
  // A certificate no authority signed: the handshake is refused, no request is sent.
  testsupport::TlsServer tls{"", [](const std::string&) { return LoopbackServer::Answer("secret"); }};
  EXPECT_EQ(HttpRequest(tls.address() + "/"), "");
  EXPECT_TRUE(tls.targets().empty());
}

// Transfers run without signals: a peer that hangs up while we write (a TLS alert after a refused
// certificate) must give a failed request, not end the program by a broken pipe.
TEST(HttpRequestTest, APeerThatHangsUpCannotEndTheProgram) {
  HttpRequest("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  struct sigaction current {};
  ASSERT_EQ(sigaction(SIGPIPE, nullptr, &current), 0);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
}

TEST(HttpReadFileTest, BodyOfASuccessfulAnswerAndTheStatusCode) {
  LoopbackServer server([](const RawRequest& request) {
    if (request.target == "/missing") return LoopbackServer::Answer("not here", "text/html", "HTTP/1.1 404 Not Found");
    if (request.target == "/old") return LoopbackServer::Answer("", "text/html", "HTTP/1.1 302 Found", "Location: /ico\r\n");
    if (request.target == "/utf8") return LoopbackServer::Answer("\x89PNG\xE4\xB8\xAD", "image/png; charset=utf-8");
    return LoopbackServer::Answer("\x89PNG", "image/png");
  });
  int status = -1;
  EXPECT_EQ(HttpReadFile(server.address() + "/ico", &status), "\x89PNG");
  EXPECT_EQ(status, 200);
  // A picture is handed over as it came, whatever its header says; the header block goes along.
  std::string headers;
  EXPECT_EQ(HttpReadFile(server.address() + "/utf8", &status, false, &headers), "\x89PNG\xE4\xB8\xAD");
  EXPECT_TRUE(headers.starts_with("HTTP/1.1 200 OK\r\n"));
  EXPECT_NE(headers.find("charset=utf-8"), std::string::npos);
  EXPECT_EQ(HttpReadFile(server.address() + "/missing", &status), "");
  EXPECT_EQ(status, 404);
  EXPECT_EQ(HttpReadFile(server.address() + "/old", &status), "\x89PNG");
  EXPECT_EQ(status, 200);
  EXPECT_EQ(HttpReadFile("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", &status), "");
  EXPECT_EQ(status, 0);
  HttpReadFile(server.address() + "/old10", nullptr, true);
  const RawRequest request = server.requests().back();
  EXPECT_EQ(request.bytes.substr(0, request.bytes.find("\r\n")), "GET /old10 HTTP/1.0");
  EXPECT_TRUE(HeaderValues(request, "Cookie").empty());
}

}  // namespace
