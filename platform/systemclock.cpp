#include "platform/systemclock.h"

#include "platform/worker.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace platform {
namespace {

std::mutex setterMutex;
ClockSetter clockSetter;

// The moment a local date-time names; false when it names none (an impossible date, a time
// skipped by a daylight-saving change, a year before 1970).
bool LocalMoment(const DateTime& time, std::time_t& moment) {
  using namespace std::chrono;
  const year_month_day date{year{time.year}, month{static_cast<unsigned>(time.month)},
                            day{static_cast<unsigned>(time.day)}};
  if (time.year < 1970 || !date.ok() || time.hour < 0 || time.hour > 23 || time.minute < 0 ||
      time.minute > 59 || time.second < 0 || time.second > 59)
    return false;
  std::tm local{};
  local.tm_year = time.year - 1900;
  local.tm_mon = time.month - 1;
  local.tm_mday = time.day;
  local.tm_hour = time.hour;
  local.tm_min = time.minute;
  local.tm_sec = time.second;
  local.tm_isdst = -1;
  moment = std::mktime(&local);
  return moment != static_cast<std::time_t>(-1) && local.tm_hour == time.hour && local.tm_min == time.minute;
}

// The time service sets the clock for callers without the right to; it may wait for the user
// to authenticate.
bool SetThroughTimeService(const DateTime& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time.year, time.month, time.day, time.hour,
                time.minute, time.second);
  QProcess service;
  service.start(QStringLiteral("timedatectl"), {QStringLiteral("set-time"), QString::fromLatin1(text)});
  if (!service.waitForStarted(5000)) return false;
  const QDeadlineTimer deadline(std::chrono::minutes(2));
  while (!service.waitForFinished(100)) {
    if (StopRequested() || deadline.hasExpired()) {
      service.kill();
      service.waitForFinished(1000);
      return false;
    }
  }
  return service.exitStatus() == QProcess::NormalExit && service.exitCode() == 0;
}

}  // namespace

bool SetLocalClock(const DateTime& time) {
  std::time_t moment = 0;
  if (!LocalMoment(time, moment)) return false;
  ClockSetter setter;
  {
    std::lock_guard lock(setterMutex);
    setter = clockSetter;
  }
  if (setter) return setter(time);
  const timespec now{moment, 0};
  if (::clock_settime(CLOCK_REALTIME, &now) == 0) return true;
  return SetThroughTimeService(time);
}

ClockSetter SetClockSetter(ClockSetter setter) {
  std::lock_guard lock(setterMutex);
  std::swap(clockSetter, setter);
  return setter;
}

}  // namespace platform
