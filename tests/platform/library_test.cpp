/*
 * Checks the bounds test for ELF images on a small well-formed image built in memory. Each case
 * damages one field or cuts the end, then compares the verdict.
 */
#include "platform/library.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// A minimal image: the header, one loadable segment of 16 bytes right after the program header.
struct Image {
  // The members follow each other in file order without padding, so the struct's own bytes are the
  // image: 64 + 56 + 16 = 136.
  Elf64_Ehdr header{};
  Elf64_Phdr segment{};
  char data[16] = {};

  Image() {
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_type = ET_DYN;
    header.e_phoff = sizeof header;
    header.e_phentsize = sizeof segment;
    header.e_phnum = 1;
    segment.p_type = PT_LOAD;
    // The segment starts at 64 + 56 = 120 and ends exactly at byte 136, so cutting a single byte
    // already puts its end outside.
    segment.p_offset = sizeof header + sizeof segment;
    segment.p_filesz = sizeof data;
    segment.p_memsz = sizeof data;
  }
  std::string Bytes() const { return std::string(reinterpret_cast<const char*>(this), sizeof *this); }
};

TEST(ElfSegmentsInside, HeadersAndSegmentsMustLieInsideTheFile) {
  // Three program headers would need 64 + 3 × 56 = 232 bytes of the 136. With a file size of all
  // ones, offset plus size wraps to 119, which a plain comparison of the sum would accept.
  const struct {
    const char* name;
    std::function<void(Image&)> damage;
    size_t cut;  // bytes taken off the end
    bool inside;
  } cases[] = {
      {"whole image", [](Image&) {}, 0, true},
      {"segment cut short", [](Image&) {}, 1, false},
      {"program headers past the end", [](Image& i) { i.header.e_phnum = 3; }, 0, false},
      {"segment end wraps around", [](Image& i) { i.segment.p_filesz = ~Elf64_Xword{0}; }, 0, false},
      {"program header offset past the end", [](Image& i) { i.header.e_phoff = 1u << 20; }, 0, false},
      {"no loadable segment", [](Image& i) { i.segment.p_type = PT_NOTE; }, 0, false},
      {"32-bit image", [](Image& i) { i.header.e_ident[EI_CLASS] = ELFCLASS32; }, 0, false},
      {"not an ELF file", [](Image& i) { i.header.e_ident[1] = 'X'; }, 0, false},
  };
  for (const auto& c : cases) {
    // A fresh image per case keeps one damage from reaching the next.
    Image image;
    c.damage(image);
    const std::string bytes = image.Bytes();
    EXPECT_EQ(platform::ElfSegmentsInside(bytes.substr(0, bytes.size() - c.cut)), c.inside) << c.name;
  }
  EXPECT_FALSE(platform::ElfSegmentsInside(""));
}

}  // namespace
