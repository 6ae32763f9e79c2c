/*
 * Loads a shared library only after its ELF headers have been checked against the bytes in the
 * file. LoadLibraryFile reads the whole file, ElfSegmentsInside walks its program headers, and
 * dlopen runs only if every segment fits. A missing file reads as empty and fails at the first
 * size test.
 */
#include "platform/library.h"

#include "platform/files.h"

#include <dlfcn.h>
#include <elf.h>

#include <bit>
#include <cstring>
#include <string>

namespace platform {

namespace {

// True when [offset, offset + length) lies inside a file of `size` bytes, without overflow.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Subtracting avoids a sum that could wrap: with size 100, offset 90 and length 20, 20 exceeds
  // the 10 bytes left.
  return offset <= size && length <= size - offset;
}

}  // namespace

bool ElfSegmentsInside(std::string_view image) {
  Elf64_Ehdr header;
  if (image.size() < sizeof header) return false;
  std::memcpy(&header, image.data(), sizeof header);
  const unsigned char byteOrder = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != byteOrder)
    return false;
  // PN_XNUM means the real count is stored elsewhere, so such a file is refused.
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum == PN_XNUM ||
      !Inside(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), image.size()))
    return false;
  bool loadable = false;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    Elf64_Phdr segment;
    std::memcpy(&segment, image.data() + header.e_phoff + i * sizeof segment, sizeof segment);
    if (!Inside(segment.p_offset, segment.p_filesz, image.size())) return false;
    loadable = loadable || segment.p_type == PT_LOAD;
  }
  return loadable;
}

void* LoadLibraryFile(std::string_view path) {
  // Read through the stored-file rule: only a regular file gives bytes.
  if (!ElfSegmentsInside(ReadWholeFile(path))) return nullptr;
  return ::dlopen(NativePath(path).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace platform
