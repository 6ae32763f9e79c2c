#include "platform/process.h"

#include "platform/files.h"
#include "platform/gbk.h"

#include <QProcess>
#include <QStringList>

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform {
namespace {

std::mutex hookMutex;
ShellHook shellHook;

bool Hooked(const ShellCall& call, bool& result) {
  ShellHook hook;
  {
    std::lock_guard lock(hookMutex);
    hook = shellHook;
  }
  if (!hook) return false;
  result = hook(call);
  return true;
}

bool StartOpener(const std::string& argument) {
  return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(argument)});
}

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& argument : arguments) args << ToQString(argument);
  return QProcess::startDetached(QString::fromStdString(NativePath(program)), args);
}

}  // namespace

int CurrentProcessId() { return static_cast<int>(::getpid()); }

std::string ProcessProgramFile(int processId) {
  const std::string link = processId == 0 ? "/proc/self/exe" : "/proc/" + std::to_string(processId) + "/exe";
  char buffer[4096];
  const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return SystemPath(std::string(buffer, static_cast<size_t>(n)));
}

std::vector<int> RunningProcessIds() {
  std::vector<int> ids;
  DIR* dir = ::opendir("/proc");
  if (!dir) return ids;
  while (const dirent* entry = ::readdir(dir)) {
    char* end = nullptr;
    const long id = std::strtol(entry->d_name, &end, 10);
    if (end && *end == '\0' && id > 0) ids.push_back(static_cast<int>(id));
  }
  ::closedir(dir);
  return ids;
}

bool ProcessRunning(int processId) {
  if (processId <= 0) return false;
  // The state letter follows the ")" that closes the command name.
  const std::string stat = ReadWholeFile("/proc/" + std::to_string(processId) + "/stat");
  const size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  return state != 'Z' && state != 'X';
}

bool StartProgram(std::string_view program, const std::vector<std::string>& arguments) {
  const ShellCall call{"start", std::string(program), arguments, {}};
  bool result = false;
  if (Hooked(call, result)) return result;
  return StartDetached(call.target, arguments);
}

bool EndProcess(int processId) {
  const ShellCall call{"end", std::to_string(processId), {}, {}};
  bool result = false;
  if (Hooked(call, result)) return result;
  return processId > 0 && ::kill(processId, SIGTERM) == 0;
}

void ExitProcess(int exitCode) {
  const ShellCall call{"exit", std::to_string(exitCode), {}, {}};
  bool result = false;
  if (Hooked(call, result)) return;
  std::fflush(nullptr);
  ::_exit(exitCode);
}

bool OpenWithShell(std::string_view target, std::string_view verb) {
  // Pages go to xdg-open as they are; files and folders by their on-disk name.
  const bool isAddress = target.find("://") != std::string_view::npos;
  const ShellCall call{std::string(verb), std::string(target), {}, isAddress ? "" : NativePath(target)};
  bool result = false;
  if (Hooked(call, result)) return result;
  return StartOpener(isAddress ? GbkToUtf8(target) : call.nativeTarget);
}

bool OpenNativeWithShell(std::string_view nativePath, std::string_view verb) {
  const ShellCall call{std::string(verb), SystemPath(nativePath), {}, std::string(nativePath)};
  bool result = false;
  if (Hooked(call, result)) return result;
  return StartOpener(call.nativeTarget);
}

void SetShellHook(ShellHook hook) {
  std::lock_guard lock(hookMutex);
  shellHook = std::move(hook);
}

}  // namespace platform
