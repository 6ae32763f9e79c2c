#include "main/startup/restart.h"

#include "common/messages.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/programfolder.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

std::atomic<int> StartupFinished{0};

namespace {

using Clock = std::chrono::steady_clock;

// Load time: the steady clock, stopped while a message of a load is on screen. Kept on the heap
// and never freed, because watchdog threads may still wait on it while the program exits.
struct LoadClock {
  std::mutex mutex;
  std::condition_variable changed;
  int pauses = 0;
  Clock::duration paused{};
  Clock::time_point pausedSince;
  std::chrono::milliseconds delay{18000};
  std::vector<std::weak_ptr<WatchdogState>> watchdogs;

  Clock::duration Now() const {  // with the mutex held
    const Clock::time_point now = Clock::now();
    return now.time_since_epoch() - paused - (pauses > 0 ? now - pausedSince : Clock::duration{});
  }
};

LoadClock& TheLoadClock() {
  static LoadClock* clock = new LoadClock;
  return *clock;
}

// Single quotes keep every character of a name as it is; a quote inside ends, escapes, reopens.
std::string ShellQuoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

struct WatchdogState {
  Clock::duration startedAt{};
  bool stopped = false;
};

std::string RestartScriptText(int seconds, std::string_view nativeProgramPath) {
  return "#!/bin/sh\nsleep " + std::to_string(seconds) + "\n" + ShellQuoted(nativeProgramPath) +
         " >/dev/null 2>&1 &\nrm -f -- \"$0\"\n";
}

std::string ShortPathOf(std::string_view path) { return std::string(path); }

bool EndOwnProcess(int processId) {
  if (processId == 0 || processId == platform::CurrentProcessId()) {
    platform::ExitProcess(0);
    return true;
  }
  return platform::EndProcess(processId);
}

void RestartProgram(int seconds) {
  const int wait = seconds >= 1 ? seconds : 2;
  const std::string program = platform::ProcessProgramFile(0);
  if (program.empty() || !platform::PathExists(program)) return;
  const std::string script = platform::ProgramFolder() + "\\" + std::string(kRestartScriptName);
  // Without its script nothing would start the program again: ending it would only make it vanish.
  if (!platform::WriteWholeFile(script, RestartScriptText(wait, platform::NativePath(ShortPathOf(program))))) {
    ShowMessageTo("无法写入重启脚本：" + script + "，程序无法自动重新启动。");
    return;
  }
  platform::StartProgram("/bin/sh", {platform::SystemPath(platform::NativePath(script))});
  EndOwnProcess();
}

WatchdogHandle StartConfigWatchdog() {
  auto watchdog = std::make_shared<WatchdogState>();
  LoadClock& clock = TheLoadClock();
  {
    std::lock_guard lock(clock.mutex);
    watchdog->startedAt = clock.Now();
    std::erase_if(clock.watchdogs, [](const auto& weak) { return weak.expired(); });
    clock.watchdogs.push_back(watchdog);
  }
  std::thread(ConfigWatchdog, watchdog).detach();
  return watchdog;
}

void ConfigWatchdog(WatchdogHandle watchdog) {
  LoadClock& clock = TheLoadClock();
  {
    std::unique_lock lock(clock.mutex);
    for (;;) {
      if (watchdog->stopped) return;
      if (clock.pauses > 0) {
        clock.changed.wait(lock);
        continue;
      }
      const Clock::duration left = watchdog->startedAt + clock.delay - clock.Now();
      if (left <= Clock::duration::zero()) break;
      clock.changed.wait_for(lock, left);
    }
    watchdog->stopped = true;
  }
  if (StartupFinished == 0) RestartProgram();
}

bool StopConfigWatchdog(const WatchdogHandle& watchdog) {
  if (!watchdog) return false;
  LoadClock& clock = TheLoadClock();
  std::lock_guard lock(clock.mutex);
  const bool wasWaiting = !watchdog->stopped;
  watchdog->stopped = true;
  clock.changed.notify_all();
  return wasWaiting;
}

WatchdogPause::WatchdogPause() {
  LoadClock& clock = TheLoadClock();
  std::lock_guard lock(clock.mutex);
  if (clock.pauses++ == 0) clock.pausedSince = Clock::now();
}

WatchdogPause::~WatchdogPause() {
  LoadClock& clock = TheLoadClock();
  std::lock_guard lock(clock.mutex);
  if (--clock.pauses == 0) clock.paused += Clock::now() - clock.pausedSince;
  clock.changed.notify_all();
}

void SetConfigWatchdogDelay(std::chrono::milliseconds delay) {
  LoadClock& clock = TheLoadClock();
  std::lock_guard lock(clock.mutex);
  clock.delay = delay;
  clock.changed.notify_all();
}

void StopAllConfigWatchdogs() {
  LoadClock& clock = TheLoadClock();
  std::lock_guard lock(clock.mutex);
  for (const auto& weak : clock.watchdogs)
    if (const WatchdogHandle watchdog = weak.lock()) watchdog->stopped = true;
  clock.watchdogs.clear();
  clock.changed.notify_all();
}
