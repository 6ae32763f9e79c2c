#include "platform/files.h"

#include "platform/gbk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace platform {

std::string NativePath(std::string_view gbkPath) {
  std::string path(gbkPath);
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsGbkLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;  // a trail byte may be 0x5C and is not a separator
    } else if (path[i] == '\\') {
      path[i] = '/';
    }
  }
  return GbkToUtf8(path);
}

std::string SystemPath(std::string_view nativePath) { return Utf8ToGbk(nativePath); }

std::string ReadWholeFile(std::string_view path) {
  // Opening never waits (a named pipe without writer would), and only a regular file is read.
  const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return {};
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

bool WriteWholeFile(std::string_view path, std::string_view bytes) {
  std::string target = NativePath(path);
  // A linked file is replaced where the link leads, so the link stays.
  struct stat info {};
  if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  const bool replacing = ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);

  // Written beside the file and renamed over it: whatever stands at the path (a named pipe, a
  // file another program holds), the write never waits, and a failed one leaves the old file.
  static std::atomic<unsigned> serial{0};
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = target.substr(folder.size());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + "." + name + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  bool written = !replacing || ::fchmod(fd, info.st_mode & 07777) == 0;
  for (size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    written = n > 0;
    if (written) done += static_cast<size_t>(n);
  }
  written = ::close(fd) == 0 && written && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!written) ::unlink(temp.c_str());
  return written;
}

bool DeleteFile(std::string_view path) { return DeleteNativeFile(NativePath(path)); }

bool DeleteNativeFile(std::string_view nativePath) {
  return ::unlink(std::string(nativePath).c_str()) == 0;
}

bool PathExists(std::string_view path) {
  struct stat info {};
  return ::stat(NativePath(path).c_str(), &info) == 0;
}

bool FolderExists(std::string_view path) {
  struct stat info {};
  return ::stat(NativePath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateFolder(std::string_view path) { return ::mkdir(NativePath(path).c_str(), 0755) == 0; }

namespace {

unsigned char FoldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

size_t CharLength(std::string_view text, size_t at) {
  return (IsGbkLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size()) ? 2 : 1;
}

// As on Windows, a closing ".*" also matches at the end of a name: "*.*" lists every file.
bool MatchesNameEnd(std::string_view pattern, size_t p) {
  if (p + 1 >= pattern.size() || pattern[p] != '.') return false;
  return pattern.find_first_not_of('*', p + 1) == std::string_view::npos;
}

bool MatchFrom(std::string_view name, size_t n, std::string_view pattern, size_t p) {
  while (p < pattern.size()) {
    if (n == name.size() && MatchesNameEnd(pattern, p)) return true;
    if (pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      if (p == pattern.size()) return true;
      for (size_t at = n; at <= name.size(); at += (at < name.size() ? CharLength(name, at) : 1)) {
        if (MatchFrom(name, at, pattern, p)) return true;
      }
      return false;
    }
    if (n >= name.size()) return false;
    const size_t nameLen = CharLength(name, n);
    if (pattern[p] == '?') {
      n += nameLen;
      ++p;
      continue;
    }
    const size_t patLen = CharLength(pattern, p);
    if (nameLen != patLen) return false;
    for (size_t i = 0; i < nameLen; ++i) {
      const auto a = static_cast<unsigned char>(name[n + i]);
      const auto b = static_cast<unsigned char>(pattern[p + i]);
      if (nameLen == 1 ? FoldAscii(a) != FoldAscii(b) : a != b) return false;
    }
    n += nameLen;
    p += patLen;
  }
  return n == name.size();
}

}  // namespace

bool WildcardMatch(std::string_view name, std::string_view pattern) {
  return MatchFrom(name, 0, pattern, 0);
}

std::vector<std::string> ListFolder(std::string_view folder, std::string_view wildcard) {
  std::vector<std::string> names;
  for (FolderEntry& entry : ListFolderEntries(folder, wildcard)) names.push_back(std::move(entry.name));
  return names;
}

std::vector<FolderEntry> ListFolderEntries(std::string_view folder, std::string_view wildcard) {
  std::vector<FolderEntry> entries;
  const std::string native = NativePath(folder);
  DIR* dir = ::opendir(native.c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    std::string nativeName = entry->d_name;
    struct stat info {};
    if (::stat((native + "/" + nativeName).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    std::string name = SystemPath(nativeName);
    if (WildcardMatch(name, wildcard)) entries.push_back({std::move(name), std::move(nativeName)});
  }
  ::closedir(dir);
  return entries;
}

}  // namespace platform
