#include "common/memorydll.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint16_t kDosSignature = 0x5A4D;    // "MZ"
constexpr std::uint32_t kNtSignature = 0x00004550;  // "PE\0\0"
constexpr std::uint64_t kDosHeaderSize = 64;
constexpr std::uint64_t kNtHeadersSize = 248;  // signature, file header, 32-bit optional header
constexpr std::uint64_t kSectionHeaderSize = 40;
constexpr std::uint64_t kImportDescriptorSize = 20;
constexpr std::uint64_t kExportDirectorySize = 40;
constexpr std::uint16_t kExecutableImage = 0x0002;
constexpr std::uint16_t kDllImage = 0x2000;
constexpr int kExportDirectory = 0;
constexpr int kImportDirectory = 1;
constexpr int kRelocationDirectory = 5;
constexpr unsigned kRelocationHighLow = 3;
constexpr std::uint32_t kOrdinalFlag = 0x80000000;

// 32-bit addresses in the image must reach it.
constexpr std::uint64_t kAddressLimit = std::uint64_t{1} << 32;
// The lowest address and the granularity at which Windows hands out memory.
constexpr std::uint64_t kLowestAddress = 0x10000;
constexpr std::uint64_t kAllocationGranularity = 0x10000;
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Lying sizes only make the walks over a huge zero-filled image slow; they reach no new code.
constexpr std::uint64_t kLargestImage = 16 << 20;
#else
constexpr std::uint64_t kLargestImage = kAddressLimit - 1;
#endif

// Little-endian reads and writes that never leave the block: out of range reads give 0.
class Bytes {
 public:
  Bytes(const void* data, std::uint64_t size)
      : data_(static_cast<unsigned char*>(const_cast<void*>(data))), size_(size) {}

  std::uint64_t size() const { return size_; }
  bool Holds(std::uint64_t offset, std::uint64_t length) const {
    return offset <= size_ && length <= size_ - offset;
  }
  std::uint16_t U16(std::uint64_t offset) const { return Read<std::uint16_t>(offset); }
  std::uint32_t U32(std::uint64_t offset) const { return Read<std::uint32_t>(offset); }
  // Only for a block that may be written (the mapped image).
  void PutU32(std::uint64_t offset, std::uint32_t value) {
    if (Holds(offset, sizeof value)) std::memcpy(data_ + offset, &value, sizeof value);
  }
  // The NUL-terminated text at offset; null when its NUL is not inside the block.
  const char* Text(std::uint64_t offset) const {
    if (offset >= size_) return nullptr;
    const void* nul = std::memchr(data_ + offset, 0, size_ - offset);
    return nul ? reinterpret_cast<const char*>(data_ + offset) : nullptr;
  }
  // True when the NUL-terminated text at offset, NUL included, lies inside and equals text.
  bool TextEquals(std::uint64_t offset, std::string_view text) const {
    if (!Holds(offset, text.size() + 1) || data_[offset + text.size()] != 0) return false;
    return text.empty() || (data_[offset] == static_cast<unsigned char>(text[0]) &&
                            std::memcmp(data_ + offset, text.data(), text.size()) == 0);
  }
  const unsigned char* At(std::uint64_t offset) const { return data_ + offset; }

 private:
  template <typename T>
  T Read(std::uint64_t offset) const {
    T value{};
    if (Holds(offset, sizeof value)) std::memcpy(&value, data_ + offset, sizeof value);
    return value;
  }

  unsigned char* data_;
  std::uint64_t size_;
};

struct DataDirectory {
  std::uint32_t virtualAddress = 0;
  std::uint32_t size = 0;
};

struct Section {
  std::uint32_t virtualSize = 0;
  std::uint32_t virtualAddress = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawOffset = 0;
};

struct PeHeaders {
  std::uint64_t headersSize = 0;  // DOS header up to the end of the section table
  std::uint16_t characteristics = 0;
  std::uint32_t entryPoint = 0;
  std::uint32_t imageBase = 0;
  std::uint32_t sectionAlignment = 0;
  std::uint32_t sizeOfImage = 0;
  std::array<DataDirectory, 16> directories{};
  std::vector<Section> sections;
};

std::optional<PeHeaders> ReadHeaders(const Bytes& file) {
  if (file.size() < kDosHeaderSize || file.U16(0) != kDosSignature) return std::nullopt;
  const auto ntOffset = static_cast<std::int32_t>(file.U32(0x3C));  // e_lfanew is signed
  if (ntOffset < 0 || !file.Holds(ntOffset, kNtHeadersSize) || file.U32(ntOffset) != kNtSignature)
    return std::nullopt;
  const std::uint64_t fileHeader = ntOffset + 4;
  const std::uint64_t optionalHeader = ntOffset + 24;

  PeHeaders headers;
  headers.characteristics = file.U16(fileHeader + 18);
  if (!(headers.characteristics & kExecutableImage)) return std::nullopt;
  const std::uint16_t sectionCount = file.U16(fileHeader + 2);
  const std::uint64_t sectionTable = ntOffset + kNtHeadersSize;
  headers.headersSize = sectionTable + sectionCount * kSectionHeaderSize;
  if (!file.Holds(0, headers.headersSize)) return std::nullopt;

  headers.entryPoint = file.U32(optionalHeader + 16);
  headers.imageBase = file.U32(optionalHeader + 28);
  headers.sectionAlignment = file.U32(optionalHeader + 32);
  headers.sizeOfImage = file.U32(optionalHeader + 56);
  for (std::size_t i = 0; i < headers.directories.size(); ++i) {
    headers.directories[i].virtualAddress = file.U32(optionalHeader + 96 + 8 * i);
    headers.directories[i].size = file.U32(optionalHeader + 100 + 8 * i);
  }
  for (std::uint64_t i = 0; i < sectionCount; ++i) {
    const std::uint64_t at = sectionTable + i * kSectionHeaderSize;
    headers.sections.push_back(
        {file.U32(at + 8), file.U32(at + 12), file.U32(at + 16), file.U32(at + 20)});
  }
  return headers;
}

// SizeOfImage, or further where an aligned section reaches beyond it; 0 when a section cannot
// be aligned.
std::uint64_t ImageSize(const PeHeaders& headers) {
  std::uint64_t size = headers.sizeOfImage;
  const std::uint64_t alignment = headers.sectionAlignment;
  for (const Section& section : headers.sections) {
    if (alignment == 0) return 0;
    const std::uint64_t end =
        std::uint64_t{section.virtualAddress} + std::max(section.virtualSize, section.rawSize);
    size = std::max(size, (end + alignment - 1) / alignment * alignment);
  }
  return size;
}

bool HasRawData(const Section& section) {
  return section.rawSize >= 1 && section.virtualAddress != 0;
}

// Readable and writable, never executable: the image's code is not run.
void* MapAt(std::uint64_t address, std::uint64_t size) {
  static const auto pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  if (address == 0 || address % pageSize != 0 || address + size > kAddressLimit) return nullptr;
  void* memory = mmap(reinterpret_cast<void*>(address), size, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  if (memory != reinterpret_cast<void*>(address)) {  // kernels before 4.17 take it as a hint
    munmap(memory, size);
    return nullptr;
  }
  return memory;
}

// The process's mapped ranges in ascending order.
std::vector<std::pair<std::uint64_t, std::uint64_t>> MappedRanges() {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return ranges;
  char line[512];
  while (std::fgets(line, sizeof line, maps)) {
    unsigned long long start = 0, end = 0;
    if (std::sscanf(line, "%llx-%llx", &start, &end) == 2) ranges.emplace_back(start, end);
    // A line longer than the buffer continues on the next read without a range at its start.
    while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, maps)) {
    }
  }
  std::fclose(maps);
  return ranges;
}

// At the preferred base when that range is free, else in the lowest free gap below 4 GiB.
void* ReserveImageMemory(std::uint32_t preferredBase, std::uint64_t size) {
  if (void* memory = MapAt(preferredBase, size)) return memory;
  auto ranges = MappedRanges();
  ranges.emplace_back(kAddressLimit, kAddressLimit);
  std::uint64_t gapStart = kLowestAddress;
  for (const auto& [start, end] : ranges) {
    const std::uint64_t candidate =
        (gapStart + kAllocationGranularity - 1) / kAllocationGranularity * kAllocationGranularity;
    if (candidate + size <= std::min(start, kAddressLimit)) {
      if (void* memory = MapAt(candidate, size)) return memory;
    }
    gapStart = std::max(gapStart, end);
    if (gapStart >= kAddressLimit) break;
  }
  return nullptr;
}

// Image memory that is released again unless the load keeps it.
struct Reservation {
  void* memory = nullptr;
  std::uint64_t size = 0;
  ~Reservation() {
    if (memory) munmap(memory, size);
  }
};

bool ApplyRelocations(Bytes& image, std::uint32_t base, const PeHeaders& headers) {
  const DataDirectory& directory = headers.directories[kRelocationDirectory];
  if (directory.size == 0) return true;
  const std::uint32_t delta = base - headers.imageBase;  // wraps like the image's own sums
  std::uint64_t block = directory.virtualAddress;
  if (!image.Holds(block, 8)) return false;
  // The table may run to the image's end without a closing block.
  while (image.Holds(block, 8)) {
    const std::uint32_t page = image.U32(block);
    const std::uint32_t blockSize = image.U32(block + 4);
    if (page == 0 || blockSize < 8) break;  // a smaller block would never move the walk on
    if (!image.Holds(block, blockSize)) return false;
    for (std::uint64_t entry = block + 8; entry + 2 <= block + blockSize; entry += 2) {
      const std::uint16_t value = image.U16(entry);
      if ((value >> 12) != kRelocationHighLow) continue;
      const std::uint64_t slot = std::uint64_t{page} + (value & 0x0FFF);
      if (!image.Holds(slot, 4)) return false;
      image.PutU32(slot, image.U32(slot) + delta);
    }
    block += blockSize;
  }
  return true;
}

bool ResolveImports(Bytes& image, const PeHeaders& headers, ImportResolver resolver,
                    std::uintptr_t resolverValue) {
  std::uint64_t descriptor = headers.directories[kImportDirectory].virtualAddress;
  if (descriptor == 0) return true;
  for (;; descriptor += kImportDescriptorSize) {
    if (!image.Holds(descriptor, kImportDescriptorSize)) return false;
    const std::uint32_t firstThunk = image.U32(descriptor + 16);
    if (firstThunk == 0) return true;
    const char* library = image.Text(image.U32(descriptor + 12));
    if (!library) return false;
    for (std::uint64_t thunk = firstThunk;; thunk += 4) {
      if (!image.Holds(thunk, 4)) return false;
      const std::uint32_t entry = image.U32(thunk);
      if (entry == 0) break;
      std::string ordinalText;
      const char* function = nullptr;
      if (entry & kOrdinalFlag) {
        ordinalText = std::to_string(entry & 0xFFFF);
        function = ordinalText.c_str();
      } else {
        function = image.Text(std::uint64_t{entry} + 2);  // IMAGE_IMPORT_BY_NAME: hint, name
        if (!function) return false;
      }
      // Nothing on this system can supply a Windows library's functions: only the resolver.
      const std::uint32_t address = resolver ? resolver(library, function, resolverValue) : 0;
      if (address == 0) return false;
      image.PutU32(thunk, address);
    }
  }
}

// An ordinal written in decimal: a text that a 32-bit integer turns back into itself.
std::optional<std::int32_t> OrdinalOf(std::string_view name) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || std::to_string(value) != name) return std::nullopt;
  return value;
}

}  // namespace

MemoryDll::~MemoryDll() { Free(); }

MemoryDll::MemoryDll(MemoryDll&& other) noexcept : image_(std::exchange(other.image_, {})) {}

MemoryDll& MemoryDll::operator=(MemoryDll&& other) noexcept {
  if (this != &other) {
    Free();
    image_ = std::exchange(other.image_, {});
  }
  return *this;
}

bool MemoryDll::Load(std::string_view image, ImportResolver resolver,
                     std::uintptr_t resolverValue) {
  if (!Free()) return false;

  const Bytes file(image.data(), image.size());
  const std::optional<PeHeaders> headers = ReadHeaders(file);
  if (!headers) return false;
  const std::uint64_t imageSize = ImageSize(*headers);
  if (imageSize == 0 || imageSize > kLargestImage || imageSize < headers->headersSize)
    return false;
  for (const Section& section : headers->sections) {
    if (HasRawData(section) && !file.Holds(section.rawOffset, section.rawSize)) return false;
  }

  Reservation reservation{ReserveImageMemory(headers->imageBase, imageSize), imageSize};
  if (!reservation.memory) return false;
  const auto base = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(reservation.memory));
  Bytes mapped(reservation.memory, imageSize);

  // Sections lie inside the image: its size covers every section's end.
  auto* memory = static_cast<unsigned char*>(reservation.memory);
  std::memcpy(memory, file.At(0), headers->headersSize);
  for (const Section& section : headers->sections) {
    if (HasRawData(section))
      std::memcpy(memory + section.virtualAddress, file.At(section.rawOffset), section.rawSize);
  }
  if (!ApplyRelocations(mapped, base, *headers)) return false;
  if (!ResolveImports(mapped, *headers, resolver, resolverValue)) return false;

  // A library's entry point would be called here; its x86-32 code cannot run in this process,
  // so such a library is refused rather than left half initialised.
  if ((headers->characteristics & kDllImage) && headers->entryPoint != 0) return false;

  reservation.memory = nullptr;
  image_ = {base, static_cast<std::uint32_t>(imageSize), headers->entryPoint,
            headers->directories[kExportDirectory].virtualAddress,
            headers->directories[kExportDirectory].size};
  return true;
}

bool MemoryDll::Free() {
  if (image_.base == 0) return true;
  // No entry point was called at load, so none is called with DLL_PROCESS_DETACH.
  if (munmap(reinterpret_cast<void*>(std::uintptr_t{image_.base}), image_.size) != 0) return false;
  image_ = {};
  return true;
}

std::uint32_t MemoryDll::EntryPointAddress() const {
  return image_.base == 0 ? 0 : image_.base + image_.entryPoint;
}

std::uint32_t MemoryDll::FindExport(std::string_view name) const {
  if (image_.base == 0 || image_.exportTableSize == 0) return 0;
  const Bytes image(reinterpret_cast<const void*>(std::uintptr_t{image_.base}), image_.size);
  const std::uint64_t directory = image_.exportTable;
  if (!image.Holds(directory, kExportDirectorySize)) return 0;
  const std::uint32_t ordinalBase = image.U32(directory + 16);
  const std::uint64_t functionCount = image.U32(directory + 20);
  const std::uint64_t nameCount = image.U32(directory + 24);
  const std::uint64_t functions = image.U32(directory + 28);
  const std::uint64_t names = image.U32(directory + 32);
  const std::uint64_t nameOrdinals = image.U32(directory + 36);
  if (!image.Holds(functions, 4 * functionCount) || !image.Holds(names, 4 * nameCount) ||
      !image.Holds(nameOrdinals, 2 * nameCount))
    return 0;

  const auto functionAddress = [&](std::int64_t index) -> std::uint32_t {
    if (index < 0 || static_cast<std::uint64_t>(index) >= functionCount) return 0;
    const std::uint32_t address = image.U32(functions + 4 * index);
    return address != 0 && address < image_.size ? image_.base + address : 0;
  };

  if (const auto ordinal = OrdinalOf(name))
    return functionAddress(std::int64_t{*ordinal} - ordinalBase);
  // The i-th name is the one AddressOfNames[i] points to; names need not lie packed.
  if (name.find('\0') != std::string_view::npos) return 0;
  for (std::uint64_t i = 0; i < nameCount; ++i) {
    if (image.TextEquals(image.U32(names + 4 * i), name))
      return functionAddress(image.U16(nameOrdinals + 2 * i));
  }
  return 0;
}

bool LoadSkinLibrary() { return false; }
