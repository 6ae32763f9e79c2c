#pragma once
// The world clock: four cities' times as their world-time pages give them, kept running from
// the computer's clock, and the computer's clock set to any of them.
#include "platform/datetime.h"
#include "platform/ui/session.h"

#include <QObject>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

class QAbstractButton;
class QLabel;

namespace platform::ui {
class Timer;
}

struct ClockCity {
  std::string_view pageKey;  // city key of WorldTimeFetch
  std::string_view dateLabel, timeLabel, zoneLabel, button;
  std::string_view message;  // shown once the computer's clock is set to the city's time
  std::string_view refusal;  // shown when the system would not set it
};
extern const std::array<ClockCity, 4> ClockCities;  // Beijing, US Pacific, London, Tokyo

// The computer's clock as the world clock reads it; tests replace it (an empty reader brings
// back the system clock).
using ClockReader = std::function<std::chrono::system_clock::time_point()>;
void SetClockReader(ClockReader reader);

// Whole seconds from one moment to another, cut toward zero.
long long ElapsedSeconds(std::chrono::system_clock::time_point from, std::chrono::system_clock::time_point to);
// The date-time a number of seconds later (earlier when negative), across days, months and years.
platform::DateTime AddSeconds(const platform::DateTime& time, long long seconds);

// The controls the world clock works with: each city's, in the order of ClockCities, and the
// ticking timer.
struct ClockControls {
  struct City {
    QLabel* date;
    QLabel* time;
    QLabel* zone;
    QAbstractButton* button;
  };
  std::array<City, 4> cities;
  platform::ui::Timer* ticker;
};

class WorldClock : public QObject {
 public:
  WorldClock(platform::ui::Window* window, const ClockControls& controls);

  // The window's creation: caption, handlers and the first refresh on a worker.
  void InitClockWindow();
  // One tick of the timer: every city's page reading plus the seconds since the refresh began.
  void TickWorldClocks();
  // The click of a city's set-time button.
  void SetClockToCity(int city);

 private:
  struct Reading {
    std::chrono::system_clock::time_point start;  // when the refresh began
    std::array<platform::DateTime, 4> times;
    std::array<std::string, 4> zones;
  };
  // Runs on the worker: fetches the four cities, then shows them, lets the buttons and the
  // ticking go on and shows the message (if any).
  void RefreshWorldClocks(std::string_view message);
  void SetButtonsEnabled(bool enabled);
  // Ticking again; the buttons of the cities whose time is known come on.
  void Resume();

  QWidget* window_;
  const ClockControls controls_;
  Reading shown_;  // window thread only
  platform::ui::Session session_;
  platform::Worker& worker_ = session_.NewWorker();
};
