// HttpRequest and HttpReadFile on a worker that is told to stop or pause in the middle of an
// answer, and the idle timeout.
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
bool Eventually(Condition condition, std::chrono::milliseconds limit = 3s) {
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

  void SetIdleTimeout(int seconds) {
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", "HttpIdleTimeout", std::to_string(seconds));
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
    });
  }

  std::atomic<bool> halfSent{false}, clientLeft{false};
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
  std::this_thread::sleep_for(100ms);
  const auto stoppedAt = Clock::now();
  worker.Stop();
  worker.Join();
  EXPECT_LT(Clock::now() - stoppedAt, 500ms);
  EXPECT_TRUE(returned);
  EXPECT_EQ(body, "");
  EXPECT_TRUE(Eventually([&] { return clientLeft.load(); }));  // the connection was closed
}

TEST_F(HttpWorkerTest, StopEndsAFileReadWhileThePeerIsSilent) {
  LoopbackServer server([](const RawRequest&, AnswerStream& stream) { stream.sleep(30s); });
  int status = -1;
  platform::Worker worker([&] { HttpReadFile(server.address() + "/file", &status); });
  ASSERT_TRUE(Eventually([&] { return server.requests().size() == 1; }));
  const auto stoppedAt = Clock::now();
  worker.Stop();
  worker.Join();
  EXPECT_LT(Clock::now() - stoppedAt, 500ms);
  EXPECT_EQ(status, 0);
}

TEST_F(HttpWorkerTest, PauseHoldsTheTransferAndResumeCompletesIt) {
  SetIdleTimeout(1);  // a pause longer than the idle timeout is no idle time
  LoopbackServer server = SlowServer(100ms);
  std::atomic<bool> returned{false};
  ByteSet body;
  platform::Worker worker([&] {
    body = HttpRequest(server.address() + "/slow");
    returned = true;
  });
  ASSERT_TRUE(Eventually([&] { return halfSent.load(); }));
  worker.Pause();
  std::this_thread::sleep_for(1500ms);  // the server has sent everything meanwhile
  EXPECT_FALSE(returned);
  worker.Resume();
  ASSERT_TRUE(Eventually([&] { return returned.load(); }));
  EXPECT_EQ(body, "0123456789");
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
  std::this_thread::sleep_for(300ms);
  const auto stoppedAt = Clock::now();
  worker.Stop();
  worker.Join();
  EXPECT_LT(Clock::now() - stoppedAt, 500ms);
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
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 5s);
  EXPECT_TRUE(answerHeaders.starts_with("HTTP/1.1 200 OK"));  // the header block had been read
}

}  // namespace
