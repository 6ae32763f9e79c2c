#pragma once
// The kit's timer: a period of 0 (or less) stops it, any other period (re)starts it.
// Connect to QTimer::timeout for the tick.
#include <QTimer>

namespace platform::ui {

class Timer : public QTimer {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent = nullptr) : QTimer(parent) {}
  void SetPeriod(int milliseconds) {
    if (milliseconds <= 0) stop();
    else start(milliseconds);
  }
  int Period() const { return isActive() ? interval() : 0; }
};

}  // namespace platform::ui
