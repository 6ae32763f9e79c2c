#pragma once
// Runs the window thread's event loop in tests, so posted changes and timers take effect.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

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

}  // namespace testsupport
