// A plug-in that refuses every handshake.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) std::intptr_t LoadPlug(
    const char*, const char*, const char*, std::intptr_t, std::intptr_t, std::intptr_t*, const char*,
    const char*, std::intptr_t) {
  return 0;
}
