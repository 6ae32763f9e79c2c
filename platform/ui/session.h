#pragma once
// A tool's background work, held in one place: the workers it starts, the run their results
// belong to, and the changes they post back to the window thread.
//
//   class RateCalculator : public QObject {
//     platform::ui::Session session_{window};          // closes as the window's teardown begins
//     platform::Worker& converter_ = session_.NewWorker();
//   };
//   const int run = session_.NewRun();                  // what older runs post shows no more
//   converter_.Start([this, run] {
//     ... network ...
//     session_.PostForRun(run, [this] { ... write the controls ... });
//   });
//
// Close stops every worker and waits for them; from then on nothing posted runs. A session made
// with its window closes when that window's teardown begins, while all the window's controls
// still live, so the order of the window's children does not matter.
#include "platform/worker.h"

#include <QObject>
#include <QWidget>

#include <atomic>
#include <functional>
#include <list>

namespace platform::ui {

// A window whose teardown begins with TeardownBegins, before any of its controls goes.
class Window : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  ~Window() override;

 signals:
  void TeardownBegins();
};

class Session {
 public:
  // Closes at the start of the window's teardown, when a window is given; else at Close or at
  // its own destruction.
  explicit Session(Window* window = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // A worker of the session; it lives as long as the session.
  Worker& NewWorker();
  // Starts the routine on a worker of its own, beside the session's other routines (a routine
  // that must not wait for an older one to end). Workers whose routines have ended are reused.
  void StartBeside(std::function<void()> routine);
  // Tells every routine started beside to stop; returns at once.
  void StopBesides();

  // Runs: a new run makes whatever older runs post show no more; EndRun drops the current one's.
  int NewRun();
  void EndRun();
  bool IsCurrentRun(int run) const { return run_ == run; }

  // The change runs on the window thread (at once when called there), unless the session is
  // closed by then, or, for PostForRun, a newer run has begun.
  void Post(std::function<void()> change);
  void PostForRun(int run, std::function<void()> change);
  // The change runs at the window thread's next turn, never at once, unless the session is closed
  // by then: a long fill goes in steps the window thread serves its events between.
  void PostNextTurn(std::function<void()> change);

  // Stops every worker and waits for each to end. Their changes posted meanwhile are dropped, and
  // a message box a stopping worker asks for is answered without being shown.
  void Close();
  bool Closed() const { return closed_; }

 private:
  std::list<Worker> workers_;
  std::list<Worker> besides_;
  std::atomic<int> run_{0};
  std::atomic<bool> closed_{false};
  // Posted changes go through it: those still queued when the session goes are dropped with it.
  QObject context_;
};

}  // namespace platform::ui
