#pragma once
// Small PE32 library images for the loader's tests and fuzz seeds: DOS and NT headers as the
// format lays them out, a data section at RVA 0x1000 whose bytes the test fills, and an
// uninitialised section after it.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class PeTestImage {
 public:
  // Places in the file.
  static constexpr std::size_t kNt = 64;  // e_lfanew
  static constexpr std::size_t kSectionCount = kNt + 6;
  static constexpr std::size_t kCharacteristics = kNt + 22;
  static constexpr std::size_t kEntryPoint = kNt + 40;
  static constexpr std::size_t kImageBase = kNt + 52;
  static constexpr std::size_t kSectionAlignment = kNt + 56;
  static constexpr std::size_t kSizeOfImage = kNt + 80;
  static constexpr std::size_t Directory(int index) { return kNt + 120 + 8 * index; }
  static constexpr std::size_t SectionHeader(int index) { return kNt + 248 + 40 * index; }

  static constexpr std::uint32_t kDataRva = 0x1000;
  static constexpr std::uint32_t kDataSize = 0x1000;
  static constexpr std::uint32_t kBssRva = 0x2000;
  static constexpr std::uint32_t kBssSize = 0x1000;
  static constexpr std::uint32_t kImageSize = 0x3000;
  static constexpr std::size_t kDataFileOffset = 0x400;

  static constexpr std::uint16_t kExecutableImage = 0x0002;
  static constexpr std::uint16_t kDllImage = 0x2000;

  explicit PeTestImage(std::uint32_t imageBase) : file(kDataFileOffset + kDataSize, '\0') {
    Set16(0, 0x5A4D);  // "MZ"
    Set32(0x3C, kNt);
    Set32(kNt, 0x00004550);  // "PE\0\0"
    Set16(kNt + 4, 0x014C);  // i386
    Set16(kSectionCount, 2);
    Set16(kNt + 20, 224);  // SizeOfOptionalHeader
    Set16(kCharacteristics, kExecutableImage | 0x0100 | kDllImage);
    Set16(kNt + 24, 0x010B);  // PE32
    Set32(kImageBase, imageBase);
    Set32(kSectionAlignment, 0x1000);
    Set32(kNt + 60, 0x200);  // FileAlignment
    Set32(kSizeOfImage, kImageSize);
    Set32(kNt + 84, kDataFileOffset);  // SizeOfHeaders
    Set32(kNt + 116, 16);               // NumberOfRvaAndSizes
    AddSection(0, ".data", kDataSize, kDataRva, kDataSize, kDataFileOffset);
    AddSection(1, ".bss", kBssSize, kBssRva, 0, 0);
  }

  void Set16(std::size_t at, std::uint16_t value) { std::memcpy(&file[at], &value, 2); }
  void Set32(std::size_t at, std::uint32_t value) { std::memcpy(&file[at], &value, 4); }
  std::uint32_t Get32(std::size_t at) const {
    std::uint32_t value = 0;
    std::memcpy(&value, &file[at], 4);
    return value;
  }

  // The data section, addressed by RVA.
  static std::size_t FileOffsetOf(std::uint32_t rva) { return kDataFileOffset + rva - kDataRva; }
  void Data16(std::uint32_t rva, std::uint16_t value) { Set16(FileOffsetOf(rva), value); }
  void Data32(std::uint32_t rva, std::uint32_t value) { Set32(FileOffsetOf(rva), value); }
  void DataText(std::uint32_t rva, std::string_view text) {
    std::memcpy(&file[FileOffsetOf(rva)], text.data(), text.size());
    file[FileOffsetOf(rva) + text.size()] = '\0';
  }

  void SetDirectory(int index, std::uint32_t rva, std::uint32_t size) {
    Set32(Directory(index), rva);
    Set32(Directory(index) + 4, size);
  }

  std::string file;

 private:
  void AddSection(int index, std::string_view name, std::uint32_t virtualSize,
                  std::uint32_t rva, std::uint32_t rawSize, std::uint32_t rawOffset) {
    const std::size_t at = SectionHeader(index);
    std::memcpy(&file[at], name.data(), name.size());
    Set32(at + 8, virtualSize);
    Set32(at + 12, rva);
    Set32(at + 16, rawSize);
    Set32(at + 20, rawOffset);
  }
};

// The images the tests and the fuzz seeds share, each with one feature of the format.
namespace pe_test_images {

inline PeTestImage WithRelocations(std::uint32_t imageBase) {
  PeTestImage image(imageBase);
  image.Data32(0x1100, imageBase + 0x1500);
  image.Data32(0x1104, imageBase + 0x2000);
  image.Data32(0x1200, imageBase + 0x1000);
  image.Data32(0x1300, 0x11223344);  // named by an entry of another type
  image.Data32(0x1400, imageBase + 0x1010);
  image.Data32(0x1500, imageBase + 0x1020);  // listed by no entry
  image.Data32(0x1000, imageBase + 0x1030);  // listed only past the walk's end
  // Block 1: page 0x1000, HIGHLOW 0x100, 0x104, 0x200, DIR64 0x300 (skipped).
  image.Data32(0x1800, 0x1000);
  image.Data32(0x1804, 16);
  image.Data16(0x1808, 0x3100);
  image.Data16(0x180A, 0x3104);
  image.Data16(0x180C, 0x3200);
  image.Data16(0x180E, 0xA300);
  // Block 2, of odd size: page 0x1000, HIGHLOW 0x400; its last byte is no entry.
  image.Data32(0x1810, 0x1000);
  image.Data32(0x1814, 11);
  image.Data16(0x1818, 0x3400);
  // Block 3 at 0x181B is too small to move the walk on. Stepping its 4 bytes anyway would read
  // a block at 0x181F (page 4, size 10) whose entry moves slot 4 + 0xFFC = 0x1000.
  image.Data32(0x181B, 0x1000);
  image.Data32(0x181F, 4);
  image.Data32(0x1823, 10);
  image.Data16(0x1827, 0x3FFC);
  image.SetDirectory(5, 0x1800, 0x30);
  return image;
}

inline PeTestImage WithImports(std::uint32_t imageBase) {
  PeTestImage image(imageBase);
  image.Data32(0x1100 + 12, 0x1200);  // Name
  image.Data32(0x1100 + 16, 0x1300);  // FirstThunk; the next descriptor is all zero
  image.DataText(0x1200, "KERNEL32.dll");
  image.Data32(0x1300, 0x1400);      // by name
  image.Data32(0x1304, 0x80000007);  // by ordinal 7
  image.Data16(0x1400, 1);           // hint
  image.DataText(0x1402, "GetTickCount");
  image.SetDirectory(1, 0x1100, 40);
  return image;
}

// Ordinals 10 to 13 at 0x1500, 0x1510, 0x1520 and none. The names do not lie packed: after
// "Alpha" comes a decoy that AddressOfNames does not list.
inline PeTestImage WithExports(std::uint32_t imageBase) {
  PeTestImage image(imageBase);
  const std::uint32_t directory = 0x1100;
  image.Data32(directory + 16, 10);      // Base
  image.Data32(directory + 20, 4);       // NumberOfFunctions
  image.Data32(directory + 24, 4);       // NumberOfNames
  image.Data32(directory + 28, 0x1200);  // AddressOfFunctions
  image.Data32(directory + 32, 0x1300);  // AddressOfNames
  image.Data32(directory + 36, 0x1400);  // AddressOfNameOrdinals
  const std::uint32_t functions[] = {0x1500, 0x1510, 0x1520, 0};
  for (int i = 0; i < 4; ++i) image.Data32(0x1200 + 4 * i, functions[i]);
  const std::uint32_t names[] = {0x1600, 0x1700, 0x1680, 0x1640};
  const char* texts[] = {"Alpha", "Beta", "Gamma", "012"};
  const std::uint16_t ordinals[] = {0, 2, 3, 1};
  for (int i = 0; i < 4; ++i) {
    image.Data32(0x1300 + 4 * i, names[i]);
    image.DataText(names[i], texts[i]);
    image.Data16(0x1400 + 2 * i, ordinals[i]);
  }
  image.DataText(0x1606, "Decoy");
  image.SetDirectory(0, directory, 0x700);
  return image;
}

}  // namespace pe_test_images
