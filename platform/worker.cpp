/*
 * Runs a routine on its own thread and steers it through flags in a shared WorkerState, guarded by
 * one mutex and announced through one condition variable. Stop, Pause and Resume set flags; the
 * routine notices them when it calls StopRequested, CheckPoint or Wait, which find the state
 * through a thread-local pointer. Restart and destruction both stop first and join second.
 */
#include "platform/worker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <condition_variable>
#include <mutex>

namespace platform {

struct WorkerState {
  std::mutex mutex;
  std::condition_variable changed;
  bool stop = false;
  bool paused = false;
  bool finished = false;
};

namespace {

// Null on a thread that Worker::Start did not create, which is how the free functions recognise a
// caller that is no worker.
thread_local WorkerState* currentWorker = nullptr;

bool IsStopRequested(WorkerState& state) {
  std::lock_guard lock(state.mutex);
  return state.stop;
}

bool OnWindowThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

}  // namespace

Worker::~Worker() {
  Stop();
  Join();
}

void Worker::Start(std::function<void()> routine) {
  Stop();
  Join();
  // A fresh state for each run, so the stop flag set just above does not end the new routine too.
  state_ = std::make_shared<WorkerState>();
  // The thread holds its own reference to the state, which keeps the raw pointer in currentWorker
  // valid for the whole routine.
  thread_ = std::thread([state = state_, routine = std::move(routine)] {
    currentWorker = state.get();
    routine();
    currentWorker = nullptr;
    std::lock_guard lock(state->mutex);
    state->finished = true;
    state->changed.notify_all();
  });
}

void Worker::Stop() {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->stop = true;
  state_->changed.notify_all();
}

void Worker::Pause() {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->paused = true;
  state_->changed.notify_all();
}

void Worker::Resume() {
  if (!state_) return;
  std::lock_guard lock(state_->mutex);
  state_->paused = false;
  state_->changed.notify_all();
}

void Worker::Join() {
  if (!thread_.joinable()) return;
  if (OnWindowThread()) {
    std::unique_lock lock(state_->mutex);
    while (!state_->finished) {
      // The mutex is released while calls are served: a served call may itself use this Worker,
      // and the routine needs the mutex at its check points.
      lock.unlock();
      // Posted calls only: a window being destroyed joins its workers from its destructor, and
      // its own pending events (polish, layout) must not reach it half torn down.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
      lock.lock();
      // Wakes when the routine finishes, or after 10 ms to serve calls posted in the meantime.
      state_->changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return state_->finished; });
    }
  }
  thread_.join();
}

bool Worker::Running() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return !state_->finished;
}

bool Worker::Paused() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->paused;
}

bool Worker::StopRequested() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mutex);
  return state_->stop;
}

bool StopRequested() {
  WorkerState* state = currentWorker;
  return state && IsStopRequested(*state);
}

std::function<bool()> StopRequestedOfCaller() {
  WorkerState* state = currentWorker;
  if (!state) return [] { return false; };
  // The pointer is captured now because currentWorker is a different variable on the thread that
  // asks later.
  return [state] { return IsStopRequested(*state); };
}

bool CheckPoint() {
  WorkerState* state = currentWorker;
  if (!state) return true;
  std::unique_lock lock(state->mutex);
  // Stop outranks pause, so a paused routine that is told to stop wakes and gets false.
  state->changed.wait(lock, [&] { return state->stop || !state->paused; });
  return !state->stop;
}

bool Wait(std::chrono::milliseconds duration) {
  WorkerState* state = currentWorker;
  if (!state) {
    std::this_thread::sleep_for(duration);
    return true;
  }
  using Clock = std::chrono::steady_clock;
  Clock::duration remaining = duration;
  std::unique_lock lock(state->mutex);
  for (;;) {
    if (state->stop) return false;
    if (state->paused) {
      state->changed.wait(lock, [&] { return state->stop || !state->paused; });
      continue;
    }
    if (remaining <= Clock::duration::zero()) return true;
    const Clock::time_point began = Clock::now();
    state->changed.wait_for(lock, remaining, [&] { return state->stop || state->paused; });
    // Time spent paused is not deducted. A wait of 500 ms paused after 200 ms sleeps about 300 ms
    // more after Resume.
    remaining -= Clock::now() - began;
  }
}

void RunBesideWindowThread(const std::function<void()>& routine) {
  if (!OnWindowThread()) {
    routine();
    return;
  }
  QEventLoop serving;
  Worker worker([&] {
    routine();
    // Queued rather than direct, because a routine that ends before exec begins would otherwise
    // quit a loop that is not yet running, and exec would then never return.
    QMetaObject::invokeMethod(&serving, &QEventLoop::quit, Qt::QueuedConnection);
  });
  serving.exec();
  worker.Join();
}

}  // namespace platform
