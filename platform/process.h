#pragma once
// Processes and the desktop shell. Everything with an effect outside the program goes through
// a hook that tests replace, so tests never start, end or open anything real.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

int CurrentProcessId();
// The program file of a running process (GBK, from /proc/PID/exe); empty when unreadable.
std::string ProcessProgramFile(int processId);
std::vector<int> RunningProcessIds();
// True while the process exists and has not exited (a zombie counts as exited).
bool ProcessRunning(int processId);

// Starts a program without a shell and without waiting for it.
bool StartProgram(std::string_view program, const std::vector<std::string>& arguments = {});
// Ends a process; true when it was told to end.
bool EndProcess(int processId);
// Ends the own process at once with the exit code (no clean-up runs, as TerminateProcess).
// Under a test hook the call is recorded as kind "exit" and returns; callers then return too.
void ExitProcess(int exitCode);
// Opens a page, file or folder with the desktop's handler ("open", "edit", "explore").
bool OpenWithShell(std::string_view target, std::string_view verb = "open");
// The same for a file or folder named by its on-disk path (one whose name GBK may not spell).
bool OpenNativeWithShell(std::string_view nativePath, std::string_view verb);

struct ShellCall {
  std::string kind;     // "start", "end", "exit" or the shell verb
  std::string target;   // GBK program, page or file; the process id for "end"; the code for "exit"
  std::vector<std::string> arguments;
  std::string nativeTarget;  // the on-disk path of a file or folder opened; empty otherwise
};
// Tests: record (and answer) effects instead of carrying them out.
using ShellHook = std::function<bool(const ShellCall&)>;
void SetShellHook(ShellHook hook);

}  // namespace platform
