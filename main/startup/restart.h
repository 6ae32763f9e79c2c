#pragma once
// Restarting the program, and the watchdog that restarts a hung configuration load.
#include "platform/messagebox.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

inline constexpr std::string_view kRestartScriptName = "Restart.bat";

// The restart script: waits, starts the program file, deletes itself. The program's name is
// quoted for the shell, so any path is safe. On-disk (UTF-8) text.
std::string RestartScriptText(int seconds, std::string_view nativeProgramPath);
// Writes and starts the restart script, then ends the own process. Waits below 1 give 2.
// Returns only when the program file cannot be found, when the script cannot be written (after
// a message naming it), or under a test hook.
void RestartProgram(int seconds = 2);
// Linux has no short names: the path itself.
std::string ShortPathOf(std::string_view path);
// Ends a process with exit code 0; no id (or the own id) ends the own process.
bool EndOwnProcess(int processId = 0);

// The watchdogs of a program's configuration loads, the load time they count and whether
// start-up has finished. A watchdog that fires after this object has gone still finds them.
struct WatchdogState;
using WatchdogHandle = std::shared_ptr<WatchdogState>;
class ConfigWatchdog {
 public:
  ConfigWatchdog();
  // Stops every watchdog that still waits.
  ~ConfigWatchdog();
  ConfigWatchdog(const ConfigWatchdog&) = delete;
  ConfigWatchdog& operator=(const ConfigWatchdog&) = delete;

  // Start-up is complete; cleared by each start-up configuration load, set by start-up at its end.
  bool StartupFinished() const;
  void SetStartupFinished(bool finished);

  // Starts a watchdog thread: after the delay of load time it restarts the program unless
  // start-up has finished. Time while a message of the load is on screen does not count.
  WatchdogHandle Start();
  // Ends the watchdog; true when it was still waiting.
  bool Stop(const WatchdogHandle& watchdog);
  // Stops every watchdog that still waits.
  void StopAll();
  // Tests: a shorter delay than 18 seconds.
  void SetDelay(std::chrono::milliseconds delay);
  // Asks the question (a message or question of a load on screen) with no watchdog counting
  // meanwhile, and gives its answer.
  platform::BoxAnswer WhilePaused(const std::function<platform::BoxAnswer()>& question);

 private:
  struct LoadClock;
  std::shared_ptr<LoadClock> clock_;
};
