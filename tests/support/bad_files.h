#pragma once
// The ways a stored file goes bad on disk, made from its good bytes: cut off halfway, emptied,
// overwritten with binary bytes, or grown huge with binary bytes after its content.
#include <cstddef>
#include <string>
#include <vector>

namespace testsupport {

struct BadFile {
  const char* what;
  std::string bytes;
};

// Every byte value in a fixed pseudo-random order, NUL included.
inline std::string BinaryBytes(std::size_t size) {
  std::string bytes(size, '\0');
  unsigned state = 2016;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 16);
  }
  return bytes;
}

inline constexpr const char* kBadFileKinds[] = {"truncated", "emptied", "binary", "huge"};

// The bad forms of a file, in the order of kBadFileKinds.
inline std::vector<BadFile> BadFiles(const std::string& good) {
  constexpr std::size_t kHugeSize = 16 << 20;
  return {
      {kBadFileKinds[0], good.substr(0, good.size() / 2)},
      {kBadFileKinds[1], ""},
      {kBadFileKinds[2], BinaryBytes(4096)},
      {kBadFileKinds[3], good + BinaryBytes(kHugeSize - good.size())},
  };
}

}  // namespace testsupport
