#pragma once
// What the fuzz targets share: an input cut into texts, and a scratch program folder.
#include "platform/programfolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzing {

// Splits the input at byte 0xFF, which neither GBK nor UTF-8 uses, into exactly `count` texts:
// missing ones are empty and the last one takes the rest, separators included.
inline std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size, std::size_t count) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  std::size_t at = 0;
  while (pieces.size() + 1 < count) {
    const std::size_t end = input.find('\xFF', at);
    if (end == std::string_view::npos) break;
    pieces.emplace_back(input.substr(at, end - at));
    at = end + 1;
  }
  pieces.emplace_back(at <= input.size() ? input.substr(at) : std::string_view());
  pieces.resize(count);
  return pieces;
}

// A fresh temporary program folder for the whole run (ASCII path, so GBK and UTF-8 agree).
inline const std::string& ScratchProgramFolder() {
  static const std::string folder = [] {
    char name[] = "/tmp/tl-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    platform::SetProgramFolder(name);
    return std::string(name);
  }();
  return folder;
}

}  // namespace fuzzing
