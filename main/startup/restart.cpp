#include "main/startup/restart.h"

#include "common/messages.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/programfolder.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// Load time: the steady clock, stopped while a message of a load is on screen. Shared with the
// watchdog threads, which may still wait on it while the program exits.
struct ConfigWatchdog::LoadClock {
  std::mutex mutex;
  std::condition_variable changed;
  int pauses = 0;
  Clock::duration paused{};
  Clock::time_point pausedSince;
  std::chrono::milliseconds delay{18000};
  std::vector<std::weak_ptr<WatchdogState>> watchdogs;
  std::atomic<bool> startupFinished{false};

  Clock::duration Now() const {  // with the mutex held
    const Clock::time_point now = Clock::now();
    return now.time_since_epoch() - paused - (pauses > 0 ? now - pausedSince : Clock::duration{});
  }

  // A watchdog thread's body.
  static void Watch(const std::shared_ptr<LoadClock>& clock, const WatchdogHandle& watchdog) {
    {
      std::unique_lock lock(clock->mutex);
      for (;;) {
        if (watchdog->stopped) return;
        if (clock->pauses > 0) {
          clock->changed.wait(lock);
          continue;
        }
        const Clock::duration left = watchdog->startedAt + clock->delay - clock->Now();
        if (left <= Clock::duration::zero()) break;
        clock->changed.wait_for(lock, left);
      }
      watchdog->stopped = true;
    }
    if (!clock->startupFinished) RestartProgram();
  }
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

ConfigWatchdog::ConfigWatchdog() : clock_(std::make_shared<LoadClock>()) {}

ConfigWatchdog::~ConfigWatchdog() { StopAll(); }

bool ConfigWatchdog::StartupFinished() const { return clock_->startupFinished; }

void ConfigWatchdog::SetStartupFinished(bool finished) { clock_->startupFinished = finished; }

WatchdogHandle ConfigWatchdog::Start() {
  auto watchdog = std::make_shared<WatchdogState>();
  {
    std::lock_guard lock(clock_->mutex);
    watchdog->startedAt = clock_->Now();
    std::erase_if(clock_->watchdogs, [](const auto& weak) { return weak.expired(); });
    clock_->watchdogs.push_back(watchdog);
  }
  std::thread(&LoadClock::Watch, clock_, watchdog).detach();
  return watchdog;
}

bool ConfigWatchdog::Stop(const WatchdogHandle& watchdog) {
  if (!watchdog) return false;
  std::lock_guard lock(clock_->mutex);
  const bool wasWaiting = !watchdog->stopped;
  watchdog->stopped = true;
  clock_->changed.notify_all();
  return wasWaiting;
}

void ConfigWatchdog::StopAll() {
  std::lock_guard lock(clock_->mutex);
  for (const auto& weak : clock_->watchdogs)
    if (const WatchdogHandle watchdog = weak.lock()) watchdog->stopped = true;
  clock_->watchdogs.clear();
  clock_->changed.notify_all();
}

void ConfigWatchdog::SetDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(clock_->mutex);
  clock_->delay = delay;
  clock_->changed.notify_all();
}

platform::BoxAnswer ConfigWatchdog::WhilePaused(const std::function<platform::BoxAnswer()>& question) {
  {
    std::lock_guard lock(clock_->mutex);
    if (clock_->pauses++ == 0) clock_->pausedSince = Clock::now();
  }
  const platform::BoxAnswer answer = question();
  std::lock_guard lock(clock_->mutex);
  if (--clock_->pauses == 0) clock_->paused += Clock::now() - clock_->pausedSince;
  clock_->changed.notify_all();
  return answer;
}
