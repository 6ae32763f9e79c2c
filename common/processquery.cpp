#include "common/processquery.h"

#include "common/text.h"
#include "platform/gbk.h"
#include "platform/process.h"

#include <cstdlib>

namespace {

constexpr int kSystemProcessId = 4;

// The text without its first occurrence of `part` (ASCII letter case ignored).
std::string WithoutFirst(std::string_view text, std::string_view part) {
  const int at = FindText(text, part, 1, true);
  if (at < 0) return std::string(text);
  return std::string(text.substr(0, static_cast<size_t>(at - 1))) +
         std::string(text.substr(static_cast<size_t>(at - 1) + part.size()));
}

}  // namespace

int CurrentProcessId() { return platform::CurrentProcessId(); }

std::string ModulePathOfProcess(int processId) {
  if (processId == kSystemProcessId) return SystemFolder();
  return ResolveKernelPath(platform::ProcessProgramFile(processId));
}

std::string ResolveKernelPath(std::string_view path) {
  if (path.substr(0, 11) == "\\SystemRoot") {
    const char* root = std::getenv("SystemRoot");
    return platform::Utf8ToGbk(root ? root : "") + WithoutFirst(path, "\\SystemRoot");
  }
  if (path.substr(0, 4) == "\\??\\") return WithoutFirst(path, "\\??\\");
  return std::string(path);
}

// Programs of the system live in /usr/bin here; "/" is this platform's closing separator.
std::string SystemFolder() { return "/usr/bin/"; }
