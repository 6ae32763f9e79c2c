#include "platform/worker.h"

#include "platform/ui/windowthread.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Polls a condition for up to ten seconds.
template <typename Condition>
bool Eventually(Condition condition) {
  const auto deadline = Clock::now() + 10s;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

TEST(Worker, StopEndsALongWaitAtOnce) {
  std::atomic<int> waitResult{-1};
  std::atomic<bool> waiting{false};
  platform::Worker worker([&] {
    waiting = true;
    waitResult = platform::Wait(30000) ? 1 : 0;
  });
  ASSERT_TRUE(Eventually([&] { return waiting.load(); }));
  EXPECT_TRUE(worker.Running());
  worker.Stop();
  worker.Join();
  EXPECT_EQ(waitResult, 0);  // cut short, not the 30 s waited out
  EXPECT_FALSE(worker.Running());
  EXPECT_TRUE(worker.StopRequested());
}

TEST(Worker, PauseHoldsAtCheckPointsAndResumeLetsItGoOn) {
  std::atomic<int> rounds{0};
  platform::Worker worker([&] {
    while (platform::CheckPoint() && platform::Wait(2)) ++rounds;
  });
  ASSERT_TRUE(Eventually([&] { return rounds > 3; }));
  worker.Pause();
  EXPECT_TRUE(worker.Paused());
  // A round under way cannot be seen from here: time to finish it, then time to show no more.
  std::this_thread::sleep_for(50ms);
  const int held = rounds;
  std::this_thread::sleep_for(200ms);
  EXPECT_EQ(rounds, held);
  worker.Resume();
  EXPECT_TRUE(Eventually([&] { return rounds > held + 3; }));
  worker.Stop();
  worker.Join();
  EXPECT_FALSE(worker.Running());
}

TEST(Worker, StopReleasesAPausedWorker) {
  std::atomic<bool> passed{false};
  std::atomic<bool> checkResult{true};
  platform::Worker worker;
  worker.Pause();  // no routine yet: nothing to hold
  worker.Start([&] {
    platform::Wait(20);
    checkResult = platform::CheckPoint();
    passed = true;
  });
  worker.Pause();
  std::this_thread::sleep_for(100ms);  // room for it to pass wrongly
  EXPECT_FALSE(passed);
  worker.Stop();
  worker.Join();
  EXPECT_TRUE(passed);
  EXPECT_FALSE(checkResult);
}

TEST(Worker, PausedTimeDoesNotCountAsWaited) {
  std::atomic<bool> done{false}, waiting{false};
  platform::Worker worker([&] {
    waiting = true;
    done = platform::Wait(300);
  });
  ASSERT_TRUE(Eventually([&] { return waiting.load(); }));
  worker.Pause();
  std::this_thread::sleep_for(400ms);
  EXPECT_FALSE(done);  // 300 ms have passed, but most of them paused
  const auto resumedAt = Clock::now();
  worker.Resume();
  worker.Join();
  EXPECT_TRUE(done);
  EXPECT_GT(Clock::now() - resumedAt, 150ms);
}

TEST(Worker, CheckPointsOutsideAWorkerNeverStop) {
  EXPECT_FALSE(platform::StopRequested());
  EXPECT_TRUE(platform::CheckPoint());
  const auto began = Clock::now();
  EXPECT_TRUE(platform::Wait(30));
  EXPECT_GE(Clock::now() - began, 30ms);
}

TEST(Worker, StartAgainStopsTheEarlierRoutineFirst) {
  std::atomic<int> running{0}, most{0}, finished{0};
  platform::Worker worker;
  auto routine = [&] {
    most = std::max(most.load(), ++running);
    platform::Wait(30000);
    --running;
    ++finished;
  };
  worker.Start(routine);
  ASSERT_TRUE(Eventually([&] { return running == 1; }));
  worker.Start(routine);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(worker.StopRequested());
  worker.Stop();
  worker.Join();
  EXPECT_EQ(most, 1);
  EXPECT_EQ(finished, 2);
}

TEST(Worker, DestructorStopsAndWaits) {
  std::atomic<bool> returned{false}, started{false};
  {
    platform::Worker worker([&] {
      started = true;
      while (platform::Wait(5)) {
      }
      returned = true;
    });
    ASSERT_TRUE(Eventually([&] { return started.load(); }));
  }
  EXPECT_TRUE(returned);
}

// A worker blocked on a call to the window thread (as a message box from a worker is) must not
// deadlock the window thread that joins it.
TEST(Worker, JoinOnTheWindowThreadServesPostedCalls) {
  std::atomic<bool> served{false};
  platform::Worker worker([&] {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { served = true; },
                              Qt::BlockingQueuedConnection);
  });
  worker.Join();
  EXPECT_TRUE(served);
}

// A window joins its workers from its destructor: its own pending events (polish, layout) then
// reached it half torn down and crashed the program.
TEST(Worker, JoinServesOnlyPostedCalls) {
  struct Receiver : QObject {
    bool event(QEvent* event) override {
      if (event->type() == QEvent::User) ++events;
      return QObject::event(event);
    }
    int events = 0;
  } receiver;
  QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
  std::atomic<bool> served{false};
  platform::Worker worker([&] {
    QMetaObject::invokeMethod(&receiver, [&] { served = true; }, Qt::BlockingQueuedConnection);
  });
  worker.Join();
  EXPECT_TRUE(served);
  EXPECT_EQ(receiver.events, 0);
  QCoreApplication::sendPostedEvents(&receiver);
  EXPECT_EQ(receiver.events, 1);
}

TEST(Worker, AStoppedWorkerPostsNoChangeToTheWindowThread) {
  std::atomic<int> changes{0};
  std::atomic<bool> waiting{false};
  platform::Worker worker([&] {
    platform::ui::OnWindowThread([&] { ++changes; });
    waiting = true;
    platform::Wait(30000);
    platform::ui::OnWindowThread([&] { changes += 100; });  // after the stop: dropped
  });
  ASSERT_TRUE(Eventually([&] { return waiting.load(); }));
  worker.Stop();
  worker.Join();
  QCoreApplication::processEvents();
  EXPECT_EQ(changes, 1);
}

}  // namespace
