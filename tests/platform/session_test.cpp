#include "platform/ui/session.h"

#include "platform/messagebox.h"
#include "tests/support/event_loop.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>

namespace {

using testsupport::Pump;
using testsupport::WaitUntil;

// A tool's controller as the plug-ins make them: a child of its window, holding the session.
struct Controller : QObject {
  explicit Controller(platform::ui::Window* window) : QObject(window), session(window) {}
  platform::ui::Session session;
  platform::Worker& worker = session.NewWorker();
};

TEST(Session, ClosingWaitsForTheWorkersAndDropsWhatTheyPosted) {
  platform::ui::Session session;
  platform::Worker& worker = session.NewWorker();
  std::atomic<int> posted{0};
  int applied = 0;
  worker.Start([&] {
    while (platform::CheckPoint()) {
      session.Post([&] { ++applied; });
      ++posted;
      platform::Wait(1);
    }
  });
  ASSERT_TRUE(WaitUntil([&] { return posted > 3; }));
  const int appliedBefore = applied;  // what ran while the test served events
  session.Close();
  EXPECT_FALSE(worker.Running());
  EXPECT_TRUE(session.Closed());
  Pump(20);
  EXPECT_EQ(applied, appliedBefore);
  session.Post([&] { ++applied; });  // on the window thread too
  EXPECT_EQ(applied, appliedBefore);
}

TEST(Session, ANewRunDropsWhatOlderRunsPost) {
  platform::ui::Session session;
  platform::Worker& worker = session.NewWorker();
  std::vector<int> applied;
  const int first = session.NewRun();
  const int second = session.NewRun();
  worker.Start([&] {
    session.PostForRun(first, [&] { applied.push_back(first); });
    session.PostForRun(second, [&] { applied.push_back(second); });
  });
  worker.Join();
  ASSERT_TRUE(WaitUntil([&] { return !applied.empty(); }));
  EXPECT_EQ(applied, std::vector<int>{second});
  session.EndRun();
  session.PostForRun(second, [&] { applied.push_back(0); });
  EXPECT_EQ(applied, std::vector<int>{second});
}

// The controller is made after the window's control, so it would go after it: the session still
// stops its worker while the control lives.
TEST(Session, ANextTurnChangeWaitsForTheEventLoopAndNotForAClosedSession) {
  platform::ui::Session session;
  int applied = 0;
  session.PostNextTurn([&] { ++applied; });
  EXPECT_EQ(applied, 0);  // not at once, though posted on the window thread
  ASSERT_TRUE(WaitUntil([&] { return applied == 1; }));
  session.PostNextTurn([&] { ++applied; });
  session.Close();
  Pump(20);
  EXPECT_EQ(applied, 1);
}

TEST(Session, AWindowsTeardownClosesItWhileItsControlsLive) {
  auto* window = new platform::ui::Window;
  auto* label = new QLabel(window);
  std::atomic<bool> labelGone{false};
  QObject::connect(label, &QObject::destroyed, [&] { labelGone = true; });
  auto* controller = new Controller(window);
  std::atomic<bool> started{false};
  std::atomic<bool> labelLivedToTheEnd{false};
  controller->worker.Start([&, controller, label] {
    started = true;
    while (platform::CheckPoint()) {
      controller->session.Post([label] { label->setText("tick"); });
      platform::Wait(1);
    }
    labelLivedToTheEnd = !labelGone;
  });
  ASSERT_TRUE(WaitUntil([&] { return started.load(); }));
  delete window;
  EXPECT_TRUE(labelGone);
  EXPECT_TRUE(labelLivedToTheEnd);
}

TEST(Session, RoutinesStartedBesideEachOtherRunAtOnce) {
  platform::ui::Session session;
  std::atomic<bool> secondRan{false};
  std::atomic<bool> firstSawIt{false};
  session.StartBeside([&] {
    while (!secondRan && platform::CheckPoint()) platform::Wait(1);
    firstSawIt = secondRan.load();
  });
  session.StartBeside([&] { secondRan = true; });
  EXPECT_TRUE(WaitUntil([&] { return firstSawIt.load(); }));
  session.Close();
}

// Older routines told to stop end on their own; one started after that is not told to.
TEST(Session, StoppingTheRoutinesBesideLeavesTheNextOneRunning) {
  platform::ui::Session session;
  std::atomic<bool> olderEnded{false};
  std::atomic<bool> newerDone{false};
  std::atomic<bool> newerStopped{false};
  session.StartBeside([&] {
    while (platform::CheckPoint()) platform::Wait(1);
    olderEnded = true;
  });
  session.StopBesides();
  session.StartBeside([&] {
    while (!olderEnded && platform::CheckPoint()) platform::Wait(1);
    newerStopped = platform::StopRequested();
    newerDone = true;
  });
  EXPECT_TRUE(WaitUntil([&] { return newerDone.load(); }));
  EXPECT_TRUE(olderEnded);
  EXPECT_FALSE(newerStopped);
  session.Close();
}

// A worker that asks for a box while its window is torn down: the teardown shows none.
TEST(Session, AWorkerStoppedByTheTeardownShowsNoMessageBox) {
  platform::SetMessageBoxScript(nullptr);
  bool boxShown = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      boxShown = true;
      box->close();
    }
  });
  closer.start(5);
  platform::ui::Session session;
  platform::Worker& worker = session.NewWorker();
  std::atomic<bool> asking{false};
  std::atomic<platform::BoxAnswer> answer{platform::BoxAnswer::Cancel};
  worker.Start([&] {
    asking = true;
    answer = platform::MessageBox("问题", "标题", platform::BoxButtons::YesNo);
  });
  while (!asking) std::this_thread::yield();  // the window thread serves nothing meanwhile
  session.Close();
  Pump(20);
  EXPECT_FALSE(boxShown);
  EXPECT_EQ(answer, platform::BoxAnswer::No);
}

}  // namespace
