/*
 * Holds names for one process at a time by locking a file per name in a folder private to the
 * user. TakeInstanceName finds the folder, opens the file and keeps the locked descriptor in a
 * map; ReleaseInstanceName closes it. The lock is what counts, not the file, which stays on disk
 * after a release.
 */
#include "platform/instance.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {
namespace {

std::mutex namesMutex;
std::map<std::string, int, std::less<>> heldNames;  // name -> locked descriptor

// Event names may hold any character; the lock file gets a plain name.
std::string LockFileName(std::string_view name) {
  std::string file;
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '{' || c == '}';
    file += plain ? c : '_';
  }
  return file + ".lock";
}

bool IsPrivateFolder(const std::string& folder) {
  struct stat info {};
  // lstat does not follow a link, so a link to a folder fails here; mode 0700 passes and 0750 does
  // not.
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
         (info.st_mode & 077) == 0;
}

}  // namespace

std::string RuntimeFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && IsPrivateFolder(runtime))
    return runtime;
  const char* tmp = std::getenv("TMPDIR");
  const std::string folder =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/tradelark-runtime-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  // The result of mkdir is not needed: a folder left by an earlier run is accepted if it passes
  // the same check.
  return IsPrivateFolder(folder) ? folder : std::string();
}

bool TakeInstanceName(std::string_view name) {
  std::lock_guard lock(namesMutex);
  if (heldNames.contains(name)) return false;
  const std::string folder = RuntimeFolder();
  if (folder.empty()) return true;  // nowhere to keep the lock: do not stop the program
  const std::string path = folder + "/" + LockFileName(name);
  // O_CLOEXEC keeps a program started from this one from inheriting the descriptor, which would
  // hold the lock after this process ends.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  heldNames.emplace(std::string(name), fd);
  return true;
}

void ReleaseInstanceName(std::string_view name) {
  std::lock_guard lock(namesMutex);
  const auto held = heldNames.find(name);
  if (held == heldNames.end()) return;
  ::close(held->second);
  heldNames.erase(held);
}

}  // namespace platform
