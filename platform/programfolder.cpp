#include "platform/programfolder.h"

#include "platform/files.h"
#include "platform/gbk.h"

#include <unistd.h>

#include <mutex>

namespace platform {
namespace {

struct Folder {
  bool known = false;
  std::string gbk;     // as the program names it
  std::string native;  // on disk, where gbk cannot hold it; empty otherwise
};

std::mutex folderMutex;
Folder folder;  // guarded by folderMutex

std::string WithoutTrailingSeparators(std::string_view path) {
  std::string trimmed(path);
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\')) trimmed.pop_back();
  return trimmed;
}

// A GBK name loses the characters GBK lacks (they become "?"): such a folder keeps its on-disk
// name beside the GBK one.
Folder FromNative(std::string_view nativeFolder) {
  Folder named{true, SystemPath(nativeFolder), {}};
  if (GbkToUtf8(named.gbk) != nativeFolder) named.native = std::string(nativeFolder);
  return named;
}

Folder RunningProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {true, ".", {}};
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return FromNative(slash == 0 ? "/" : path.substr(0, slash));
}

const Folder& KnownFolder() {  // with folderMutex held
  if (!folder.known) folder = RunningProgramFolder();
  return folder;
}

}  // namespace

std::string ProgramFolder() {
  std::lock_guard lock(folderMutex);
  return KnownFolder().gbk;
}

void SetProgramFolder(std::string_view gbkFolder) {
  std::lock_guard lock(folderMutex);
  folder = Folder{!gbkFolder.empty(), WithoutTrailingSeparators(gbkFolder), {}};  // "": the running one
}

void SetNativeProgramFolder(std::string_view nativeFolder) {
  Folder named = FromNative(WithoutTrailingSeparators(nativeFolder));
  std::lock_guard lock(folderMutex);
  folder = std::move(named);
}

bool ProgramFolderOnDisk(std::string& gbkFolder, std::string& nativeFolder) {
  std::lock_guard lock(folderMutex);
  const Folder& known = KnownFolder();
  if (known.native.empty()) return false;
  gbkFolder = known.gbk;
  nativeFolder = known.native;
  return true;
}

bool IsProgramFileName(std::string_view fileName) {
  const size_t slash = fileName.find_last_of("/\\");
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  return !base.empty() && base.find('.') == std::string_view::npos;
}

}  // namespace platform
