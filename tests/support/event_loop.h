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
