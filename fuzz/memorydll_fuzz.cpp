// libFuzzer target: whatever the bytes say, MemoryDll::Load and FindExport stay inside the byte
// set and the image (AddressSanitizer watches the byte set, page ends watch the image).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "common/memorydll.h"

namespace {

// Supplies every import, reading both names whole as a real resolver would.
std::uint32_t ResolveEverything(const char* library, const char* function, std::uintptr_t) {
  return 0x1000u + static_cast<std::uint32_t>(std::strlen(library) + std::strlen(function));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view image(reinterpret_cast<const char*>(data), size);
  MemoryDll dll;
  if (dll.Load(image, ResolveEverything)) {
    // One walk of the names (it may be as long as the image allows) and one ordinal.
    dll.FindExport("Alpha");
    dll.FindExport("10");
    dll.EntryPointAddress();
  }
  MemoryDll withoutResolver;
  withoutResolver.Load(image);
  return 0;
}
