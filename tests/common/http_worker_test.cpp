// HttpRequest and HttpReadFile on a worker that is told to stop or pause in the middle of an
// answer, and the limits: idle timeout, total timeout, answer size, deadline.
#include "common/httprequest.h"

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/worker.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testsupport::AnswerStream;
using testsupport::LoopbackServer;
using testsupport::RawRequest;

const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\n";

template <typename Condition>
bool Eventually(Condition condition, std::chrono::milliseconds limit = 10s) {
  const auto deadline = Clock::now() + limit;
  while (!condition() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
  return condition();
}

class HttpWorkerTest : public testsupport::ProgramFolderTest {
 protected:
  ~HttpWorkerTest() override {
    platform::DeleteFile(folder.file("setup.ini"));
    LoadHttpSettings("TradelarkMain");  // back to the defaults
  }

  void SetIdleTimeout(int seconds) { SetSetting("HttpIdleTimeout", std::to_string(seconds)); }
  void SetSetting(const std::string& key, const std::string& value) {
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", key, value);
    LoadHttpSettings("TradelarkMain");
  }

  // Sends the head and half of the body, then the rest after `gap` (or never, when the client
  // leaves first).
  LoopbackServer SlowServer(std::chrono::milliseconds gap) {
    return LoopbackServer([this, gap](const RawRequest&, AnswerStream& stream) {
      stream.send(kHead + "01234");
      halfSent = true;
      if (!stream.sleep(gap)) {
        clientLeft = true;
        return;
      }
      stream.send("56789");
      restSent = true;
    });
  }

  std::atomic<bool> halfSent{false}, restSent{false}, clientLeft{false};
};

TEST_F(HttpWorkerTest, StopEndsARequestInTheMiddleOfTheAnswer) {
  LoopbackServer server = SlowServer(30s);
  std::atomic<bool> returned{false};
  ByteSet body = "untouched";
  platform::Worker worker([&] {
    body = HttpRequest(server.address() + "/slow");
    returned = true;
  });
  ASSERT_TRUE(Eventually([&] { return halfSent.load(); }));
  std::this_thread::sleep_for(100ms);  // the half on its way to the client
  worker.Stop();
  worker.Join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(body, "");  // not the whole answer, which comes 30 s on
  EXPECT_TRUE(Eventually([&] { return clientLeft.load(); }));  // the connection was closed
}

TEST_F(HttpWorkerTest, StopEndsAFileReadWhileThePeerIsSilent) {
  LoopbackServer server([this](const RawRequest&, AnswerStream& stream) { clientLeft = !stream.sleep(30s); });
  int status = -1;
  platform::Worker worker([&] { HttpReadFile(server.address() + "/file", &status); });
  ASSERT_TRUE(Eventually([&] { return server.requests().size() == 1; }));
  worker.Stop();
  worker.Join();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Eventually([&] { return clientLeft.load(); }));  // gone before the peer's 30 s were up
}

TEST_F(HttpWorkerTest, PauseHoldsTheTransferAndResumeCompletesIt) {
  // A pause longer than a one-second limit is neither idle time nor time the request takes.
  struct Case { const char* limit; std::chrono::milliseconds gap; };
  const Case cases[] = {{"HttpIdleTimeout", 100ms}, {"HttpTotalTimeout", 1800ms}};  // still sending at resume
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    SetSetting(c.limit, "1");
    halfSent = false;
    LoopbackServer server = SlowServer(c.gap);
    std::atomic<bool> returned{false};
    ByteSet body;
    platform::Worker worker([&] {
      body = HttpRequest(server.address() + "/slow");
      returned = true;
    });
    ASSERT_TRUE(Eventually([&] { return halfSent.load(); }));
    worker.Pause();
    std::this_thread::sleep_for(1500ms);
    EXPECT_FALSE(returned);
    worker.Resume();
    ASSERT_TRUE(Eventually([&] { return returned.load(); }));
    EXPECT_EQ(body, "0123456789");
    platform::DeleteFile(folder.file("setup.ini"));
  }
}

TEST_F(HttpWorkerTest, StopReleasesAPausedRequest) {
  LoopbackServer server = SlowServer(100ms);
  std::atomic<bool> returned{false};
  ByteSet body = "untouched";
  platform::Worker worker([&] {
    body = HttpRequest(server.address() + "/slow");
    returned = true;
  });
  ASSERT_TRUE(Eventually([&] { return halfSent.load(); }));
  worker.Pause();
  ASSERT_TRUE(Eventually([&] { return restSent.load(); }));  // the whole answer waits for the paused worker
  worker.Stop();
  worker.Join();
  EXPECT_EQ(body, "");
}

TEST_F(HttpWorkerTest, AnAnswerThatStallsLongerThanTheIdleTimeoutFails) {
  SetIdleTimeout(1);
  LoopbackServer server = SlowServer(10s);
  const auto began = Clock::now();
  std::string answerHeaders;
  EXPECT_EQ(HttpRequest(server.address() + "/slow", kHttpGet, {}, nullptr, nullptr, nullptr, nullptr, false,
                        nullptr, std::nullopt, &answerHeaders),
            "");
  const auto took = Clock::now() - began;
  EXPECT_GE(took, 900ms);  // and not before; the rest would have come 10 s on
  EXPECT_TRUE(answerHeaders.starts_with("HTTP/1.1 200 OK"));  // the header block had been read
}

// A server that is never silent long enough for the idle timeout still gets no more than the
// total timeout, counted over the whole request, redirects and "301 Moved" re-requests included.
TEST_F(HttpWorkerTest, TheTotalTimeoutEndsARequestInAll) {
  SetSetting("HttpTotalTimeout", "1");
  const auto trickle = [](AnswerStream& stream, std::string_view answer, std::chrono::milliseconds gap) {
    for (const char c : answer)
      if (!stream.send(std::string(1, c)) || !stream.sleep(gap)) return;
  };
  const std::string moved = "HTTP/1.1 301 Moved\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n";
  struct Case {
    const char* name;
    LoopbackServer::StreamResponder answer;
    bool fits;
  };
  const Case cases[] = {
      {"one byte at a time", [&](const RawRequest&, AnswerStream& stream) { trickle(stream, kHead + "0123456789", 50ms); },
       false},
      {"two answers that each fit",
       [&](const RawRequest& request, AnswerStream& stream) {
         trickle(stream, request.target == "/next" ? kHead + "0123456789" : moved, 10ms);
       },
       false},
      {"an answer within the limit", [&](const RawRequest&, AnswerStream& stream) { trickle(stream, kHead + "0123456789", 2ms); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.answer);
    const std::string whole = c.fits ? "0123456789" : "";
    std::string location;
    EXPECT_EQ(HttpRequest(server.address() + "/"), whole);
    // Without libcurl's redirects the routine's own re-request follows the "301 Moved".
    EXPECT_EQ(HttpRequest(server.address() + "/", kHttpGet, {}, nullptr, nullptr, nullptr, &location, true), whole);
    int status = 0;
    EXPECT_EQ(HttpReadFile(server.address() + "/", &status), whole);
  }
}

// A hostile server's answers against a small size limit: whatever the server sends, at most
// the limit is held and a longer answer fails like a broken connection.
TEST_F(HttpWorkerTest, AnswersPastTheSizeLimitFail) {
  SetSetting("HttpMaxAnswerBytes", "4096");
  struct Case {
    const char* name;
    std::string head;
    size_t bodyBytes;  // sent after the head, or until the client leaves
    bool fits;
  };
  std::string cookies;
  for (int i = 0; i < 200; ++i) cookies += "Set-Cookie: c" + std::to_string(i) + "=1; path=/\r\n";
  const Case cases[] = {
      {"endless answer without a length", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n", 1 << 20, false},
      {"announced length past the limit", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n", 5000, false},
      {"header block past the limit", "HTTP/1.1 200 OK\r\n" + cookies + "Content-Length: 10\r\n\r\n", 10, false},
      {"answer within the limit", "HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n", 3000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&c](const RawRequest&, AnswerStream& stream) {
      if (!stream.send(c.head)) return;
      for (size_t sent = 0; sent < c.bodyBytes; sent += 1024)
        if (!stream.send(std::string(std::min<size_t>(1024, c.bodyBytes - sent), 'x'))) return;
    });
    const std::string whole(c.fits ? c.bodyBytes : 0, 'x');
    EXPECT_EQ(HttpRequest(server.address() + "/"), whole);
    int status = 0;
    EXPECT_EQ(HttpReadFile(server.address() + "/", &status), whole);
  }
}

// A deadline ends a request in all, also one whose peer keeps it from ever being idle.
TEST_F(HttpWorkerTest, ADeadlineEndsTheRequestInAll) {
  struct Case {
    const char* name;
    LoopbackServer::StreamResponder answer;
  };
  const Case cases[] = {
      {"silent server", [](const RawRequest&, AnswerStream& stream) { stream.sleep(30s); }},
      {"trickling answer",
       [](const RawRequest&, AnswerStream& stream) {
         stream.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
         while (stream.sleep(50ms) && stream.send("x")) {
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.answer);
    const auto began = Clock::now();
    ByteSet body = "untouched";
    {
      HttpDeadline deadline(300ms);
      body = HttpRequest(server.address() + "/");
    }
    const auto took = Clock::now() - began;
    EXPECT_EQ(body, "");
    EXPECT_GE(took, 250ms);
  }
  // Once the deadline is gone, requests take as long as they need.
  LoopbackServer slow([](const RawRequest&, AnswerStream& stream) {
    stream.sleep(500ms);
    stream.send(LoopbackServer::Answer("late"));
  });
  EXPECT_EQ(HttpRequest(slow.address() + "/"), "late");
}

}  // namespace
