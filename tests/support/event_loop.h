#pragma once
// Runs the window thread's event loop in tests, so posted changes and timers take effect.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

namespace testsupport {

// Serves events until done() holds or the time is up; the last done().
inline bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// Serves events for the time given.
inline void Pump(int milliseconds) { WaitUntil([] { return false; }, milliseconds); }

// Watches a 10 ms timer on the window thread from its creation: the longest time the thread kept
// it waiting is the longest time the window could not answer the user.
class StallWatch {
 public:
  StallWatch() {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start(10);
  }
  // In milliseconds, counting the wait still going on.
  qint64 longest() {
    Tick();
    return longest_;
  }

 private:
  void Tick() {
    const qint64 now = clock_.elapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

// Reads a value at every turn of the window thread's event loop (a 10 ms timer) from its creation
// on. Work the window thread serves between its steps shows values between its start and its end;
// work done in one piece never does, however fast or slow the machine is.
class StepWatch {
 public:
  explicit StepWatch(std::function<long long()> probe) : probe_(std::move(probe)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { seen_.push_back(probe_()); });
    timer_.start(10);
  }
  // True when some turn saw a value strictly between low and high.
  bool sawBetween(long long low, long long high) const {
    return std::any_of(seen_.begin(), seen_.end(), [&](long long value) { return value > low && value < high; });
  }

 private:
  std::function<long long()> probe_;
  std::vector<long long> seen_;
  QTimer timer_;
};

}  // namespace testsupport
