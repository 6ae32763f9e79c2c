#include "platform/programfolder.h"

#include "platform/files.h"

#include <unistd.h>

#include <mutex>

namespace platform {
namespace {

std::mutex folderMutex;
std::string overrideFolder;

std::string RunningProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return SystemPath(slash == 0 ? "/" : path.substr(0, slash));
}

}  // namespace

std::string ProgramFolder() {
  std::lock_guard lock(folderMutex);
  if (!overrideFolder.empty()) return overrideFolder;
  static const std::string folder = RunningProgramFolder();
  return folder;
}

void SetProgramFolder(std::string_view folder) {
  std::lock_guard lock(folderMutex);
  overrideFolder = folder;
  while (overrideFolder.size() > 1 && (overrideFolder.back() == '/' || overrideFolder.back() == '\\'))
    overrideFolder.pop_back();
}

bool IsProgramFileName(std::string_view fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  return !base.empty() && base.find('.') == std::string_view::npos;
}

}  // namespace platform
