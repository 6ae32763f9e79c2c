#include "main/config/configcipher.h"

#include "platform/files.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <utility>

std::string Rc4(std::string_view bytes, std::string_view key) {
  if (bytes.empty() || key.empty()) return {};
  std::array<unsigned char, 256> state;
  for (int i = 0; i < 256; ++i) state[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
    std::swap(state[i], state[j]);
  }
  std::string out(bytes);
  int i = 0, j = 0;
  for (char& byte : out) {
    i = (i + 1) & 0xFF;
    j = (j + state[i]) & 0xFF;
    std::swap(state[i], state[j]);
    byte = static_cast<char>(static_cast<unsigned char>(byte) ^ state[(state[i] + state[j]) & 0xFF]);
  }
  return out;
}

std::string MachineKey() {
  std::string id = platform::ReadWholeFile("/etc/machine-id");
  if (id.empty()) id = platform::ReadWholeFile("/var/lib/dbus/machine-id");
  if (id.empty()) {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    id = host;
  }
  // FNV-1a folds the id into 32 bits.
  std::uint32_t hash = 2166136261u;
  for (const char c : id) {
    if (c == '\n' || c == '\r' || c == ' ') continue;
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return std::to_string(hash);
}
