#pragma once
// Restarting the program, and the watchdog that restarts a hung configuration load.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

// Start-up is complete; cleared by each start-up configuration load, set by StartUp at its end.
extern std::atomic<int> StartupFinished;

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

// One configuration load's watchdog.
struct WatchdogState;
using WatchdogHandle = std::shared_ptr<WatchdogState>;
// Starts a watchdog thread: after the delay of load time it restarts the program unless
// StartupFinished is set. Time while a message of the load is on screen does not count.
WatchdogHandle StartConfigWatchdog();
// The watchdog's thread body.
void ConfigWatchdog(WatchdogHandle watchdog);
// Ends the watchdog; true when it was still waiting.
bool StopConfigWatchdog(const WatchdogHandle& watchdog);

// While one of these lives (a message or question of a load is on screen), no watchdog counts.
class WatchdogPause {
 public:
  WatchdogPause();
  ~WatchdogPause();
  WatchdogPause(const WatchdogPause&) = delete;
  WatchdogPause& operator=(const WatchdogPause&) = delete;
};

// Tests: a shorter delay than 18 seconds, and stopping every watchdog that still waits.
void SetConfigWatchdogDelay(std::chrono::milliseconds delay);
void StopAllConfigWatchdogs();
