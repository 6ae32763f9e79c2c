#include "plugins/zoneclock/worldclock.h"

#include "common/datetimetext.h"
#include "common/worldtime.h"
#include "platform/datetimeparse.h"
#include "platform/messagebox.h"
#include "platform/systemclock.h"
#include "platform/ui/controls.h"
#include "platform/ui/timer.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QLabel>

#include <mutex>

const std::array<ClockCity, 4> ClockCities = {{
    {"0", "透明标签_北京时间", "透明标签_北京时间1", "透明标签_北京时间_附加信息", "按钮EX设置系统时间1",
     "校对当前时间为 北京时间 成功！",
     "校对当前时间为 北京时间 失败，系统拒绝修改时间！"},
    {"san-francisco", "透明标签_美国时间", "透明标签_美国时间1", "透明标签_美国时间_附加信息",
     "按钮EX设置系统时间2", "校对当前时间为 美国太平洋时间 成功！",
     "校对当前时间为 美国太平洋时间 失败，系统拒绝修改时间！"},
    {"2", "透明标签_英国时间", "透明标签_英国时间1", "透明标签_英国时间_附加信息", "按钮EX设置系统时间3",
     "校对当前时间为 英国伦敦时间 成功！",
     "校对当前时间为 英国伦敦时间 失败，系统拒绝修改时间！"},
    {"3", "透明标签_日本时间", "透明标签_日本时间1", "透明标签_日本时间_附加信息", "按钮EX设置系统时间4",
     "校对当前时间为 日本东京时间 成功！",
     "校对当前时间为 日本东京时间 失败，系统拒绝修改时间！"},
}};

namespace {

using SystemClock = std::chrono::system_clock;

constexpr std::string_view kWaitText = "请稍候，正在获取时间...";
constexpr std::string_view kFailedText = "获取时间失败";
constexpr int kTickPeriod = 500;

std::mutex readerMutex;
ClockReader clockReader;

SystemClock::time_point ReadClock() {
  std::lock_guard lock(readerMutex);
  return clockReader ? clockReader() : SystemClock::now();
}

// What WorldTimeFetch gives for a page it could not read.
bool IsFetched(const platform::DateTime& time) { return time.year != platform::DateTime{}.year; }

}  // namespace

void SetClockReader(ClockReader reader) {
  std::lock_guard lock(readerMutex);
  clockReader = std::move(reader);
}

long long ElapsedSeconds(SystemClock::time_point from, SystemClock::time_point to) {
  return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

platform::DateTime AddSeconds(const platform::DateTime& time, long long count) {
  using namespace std::chrono;
  const sys_days date = year{time.year} / month{static_cast<unsigned>(time.month)} / day{static_cast<unsigned>(time.day)};
  const sys_seconds moment = date + hours{time.hour} + minutes{time.minute} + seconds{time.second + count};
  const sys_days newDate = floor<days>(moment);
  const year_month_day calendar{newDate};
  const hh_mm_ss clock{moment - newDate};
  return {static_cast<int>(calendar.year()),           static_cast<int>(static_cast<unsigned>(calendar.month())),
          static_cast<int>(static_cast<unsigned>(calendar.day())), static_cast<int>(clock.hours().count()),
          static_cast<int>(clock.minutes().count()),   static_cast<int>(clock.seconds().count())};
}

WorldClock::WorldClock(platform::ui::Window* window, const ClockControls& controls)
    : QObject(window), window_(window), controls_(controls), session_(window) {}

void WorldClock::InitClockWindow() {
  platform::ui::SetText(window_, PluginName());
  for (size_t i = 0; i < controls_.cities.size(); ++i) {
    connect(controls_.cities[i].button, &QAbstractButton::clicked, this,
            [this, i] { SetClockToCity(static_cast<int>(i)); });
  }
  connect(controls_.ticker, &QTimer::timeout, this, &WorldClock::TickWorldClocks);
  // Off already before the worker gets to it, so no click falls in between.
  SetButtonsEnabled(false);
  worker_.Start([this] { RefreshWorldClocks({}); });
}

void WorldClock::RefreshWorldClocks(std::string_view message) {
  session_.Post([this] {
    SetButtonsEnabled(false);
    for (const ClockControls::City& city : controls_.cities) platform::ui::SetText(city.date, kWaitText);
  });
  Reading reading;
  reading.start = ReadClock();
  for (size_t i = 0; i < ClockCities.size(); ++i) {
    WorldTimeFetch(ClockCities[i].pageKey, reading.times[i], nullptr, &reading.zones[i]);
    if (platform::StopRequested()) return;
  }
  session_.Post([this, reading = std::move(reading), message = std::string(message)] {
    shown_ = reading;
    for (size_t i = 0; i < controls_.cities.size(); ++i) {
      platform::ui::SetText(controls_.cities[i].zone, reading.zones[i]);
    }
    // The message waits for the user: the clocks behind it run already.
    Resume();
    if (!message.empty()) {
      platform::MessageBox(message, platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, window_);
    }
  });
}

void WorldClock::TickWorldClocks() {
  const long long elapsed = ElapsedSeconds(shown_.start, ReadClock());
  std::array<platform::DateTime, 4> now;
  for (size_t i = 0; i < controls_.cities.size(); ++i) {
    now[i] = AddSeconds(shown_.times[i], elapsed);
    platform::ui::SetText(controls_.cities[i].date,
                          IsFetched(shown_.times[i]) ? FormatDateTime(now[i], 2) : kFailedText);
  }
  for (size_t i = 0; i < controls_.cities.size(); ++i) {
    platform::ui::SetText(controls_.cities[i].time, IsFetched(shown_.times[i]) ? FormatDateTime(now[i], 1) : "");
  }
}

void WorldClock::SetClockToCity(int city) {
  controls_.ticker->SetPeriod(0);
  const ClockControls::City& controls = controls_.cities.at(static_cast<size_t>(city));
  const platform::DateTime target =
      platform::TextToDateTime(platform::ui::Text(controls.date) + " " + platform::ui::Text(controls.time));
  // The setting and the refresh after it run on the worker; until they and the message are
  // done the clocks stand still and no second click can start another.
  SetButtonsEnabled(false);
  worker_.Start([this, target, texts = ClockCities[static_cast<size_t>(city)]] {
    if (platform::SetLocalClock(target)) {
      RefreshWorldClocks(texts.message);
    } else {
      session_.Post([this, refusal = texts.refusal] {
        Resume();
        platform::MessageBox(refusal, platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning, window_);
      });
    }
  });
}

void WorldClock::SetButtonsEnabled(bool enabled) {
  for (const ClockControls::City& city : controls_.cities) city.button->setEnabled(enabled);
}

void WorldClock::Resume() {
  // A clock without a page reading has no time to set.
  for (size_t i = 0; i < controls_.cities.size(); ++i) {
    controls_.cities[i].button->setEnabled(IsFetched(shown_.times[i]));
  }
  // Shown at once: a click before the first tick would read the waiting text as its time.
  TickWorldClocks();
  controls_.ticker->SetPeriod(kTickPeriod);
}
