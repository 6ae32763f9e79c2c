#pragma once
// Maps a 32-bit Windows library image (PE32) held as a byte set into memory without a file:
// headers checked, sections copied, base relocations applied, imports resolved by the caller,
// exports found by name or ordinal. The image is foreign input: nothing outside the byte set or
// the image is ever read or written, whatever its headers say.
//
// x86-32 code cannot run in this 64-bit process, so the image's memory is never executable and
// a library whose entry point would be called is refused.
#include <cstdint>
#include <string_view>

// Supplies the address of one import: the library's name, the function's name (for an import
// by ordinal the ordinal in decimal) and the caller's value. 0 when it has none.
using ImportResolver = std::uint32_t (*)(const char* libraryName, const char* functionName,
                                         std::uintptr_t resolverValue);

// Owns at most one mapped image; moving hands it over, the destructor frees it.
class MemoryDll {
 public:
  MemoryDll() = default;
  ~MemoryDll();
  MemoryDll(MemoryDll&& other) noexcept;
  MemoryDll& operator=(MemoryDll&& other) noexcept;
  MemoryDll(const MemoryDll&) = delete;
  MemoryDll& operator=(const MemoryDll&) = delete;

  // Frees the held image, then maps this one below 4 GiB. An import that the resolver does not
  // supply fails the load (no Windows library can supply it here).
  bool Load(std::string_view image, ImportResolver resolver = nullptr,
            std::uintptr_t resolverValue = 0);
  // True when the object holds no image afterwards.
  bool Free();
  // An export by name (exact case) or by ordinal written in decimal ("12"); 0 when not found.
  std::uint32_t FindExport(std::string_view name) const;
  // Base + AddressOfEntryPoint; 0 when nothing is loaded.
  std::uint32_t EntryPointAddress() const;
  // The image's base (below 4 GiB); 0 when nothing is loaded.
  std::uint32_t ModuleBase() const { return image_.base; }

 private:
  struct LoadedImage {
    std::uint32_t base = 0;  // 0: nothing loaded
    std::uint32_t size = 0;
    std::uint32_t entryPoint = 0;
    std::uint32_t exportTable = 0;
    std::uint32_t exportTableSize = 0;
  };
  LoadedImage image_;
};

// The start-up step of the skin module. No closed skin library ships with this program (the
// skin is the control kit's style sheet) and its x86-32 code could not run here anyway, so the
// step loads nothing and reports false; start-up goes on regardless.
bool LoadSkinLibrary();
