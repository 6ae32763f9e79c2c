#include "common/memorydll.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/common/pe_test_image.h"

namespace {

using Image = PeTestImage;
constexpr std::uint64_t k4GiB = std::uint64_t{1} << 32;

void* MapFixed(std::uint64_t address, std::uint64_t size) {
  void* memory = mmap(reinterpret_cast<void*>(address), size, PROT_NONE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (memory == MAP_FAILED) return nullptr;
  if (memory != reinterpret_cast<void*>(address)) {
    munmap(memory, size);
    return nullptr;
  }
  return memory;
}

bool RangeIsFree(std::uint64_t address, std::uint64_t size = Image::kImageSize) {
  void* memory = MapFixed(address, size);
  if (memory) munmap(memory, size);
  return memory != nullptr;
}

// A preferred base that nothing in this process occupies.
std::uint32_t FreeBase() {
  for (std::uint64_t address = 0x10000000; address < 0xF0000000; address += 0x01000000) {
    if (RangeIsFree(address, 0x100000)) return static_cast<std::uint32_t>(address);
  }
  ADD_FAILURE() << "no free range below 4 GiB";
  return 0;
}

// The permissions of the mapping that holds an address ("rw-p"); empty when none does.
std::string PermissionsAt(std::uint64_t address) {
  FILE* maps = std::fopen("/proc/self/maps", "r");
  if (!maps) return {};
  unsigned long long start = 0, end = 0;
  char permissions[8] = {};
  std::string found;
  char line[1024];
  while (std::fgets(line, sizeof line, maps)) {
    if (std::sscanf(line, "%llx-%llx %7s", &start, &end, permissions) == 3 && start <= address &&
        address < end)
      found = permissions;
  }
  std::fclose(maps);
  return found;
}

std::uint32_t Read32(std::uint32_t address) {
  std::uint32_t value = 0;
  std::memcpy(&value, reinterpret_cast<const void*>(std::uintptr_t{address}), 4);
  return value;
}

struct ResolverLog {
  std::vector<std::pair<std::string, std::string>> calls;
  std::uint32_t ordinalAnswer = 0x7007;
};

std::uint32_t Resolve(const char* library, const char* function, std::uintptr_t value) {
  auto* log = reinterpret_cast<ResolverLog*>(value);
  log->calls.emplace_back(library, function);
  return std::string(function) == "7" ? log->ordinalAnswer : 0x5000;
}

std::uint32_t ResolveAll(const char*, const char*, std::uintptr_t) { return 0x5000; }

}  // namespace

static_assert(!std::is_copy_constructible_v<MemoryDll> && !std::is_copy_assignable_v<MemoryDll>,
              "two objects must never release the same image");

TEST(MemoryDll, MapsAtAFreePreferredBaseWithRelocationsAddingZero) {
  const std::uint32_t preferred = FreeBase();
  Image image = pe_test_images::WithRelocations(preferred);
  image.Set32(Image::kSizeOfImage, 0x1000);  // the sections reach further and win

  MemoryDll dll;
  ASSERT_TRUE(dll.Load(image.file));
  const std::uint32_t base = dll.ModuleBase();
  EXPECT_EQ(base, preferred);
  EXPECT_EQ(dll.EntryPointAddress(), base);  // no entry point
  const std::size_t headersSize = Image::SectionHeader(2);  // up to the end of the section table
  EXPECT_EQ(std::memcmp(reinterpret_cast<const void*>(std::uintptr_t{base}), image.file.data(),
                        headersSize),
            0);
  EXPECT_EQ(Read32(base + 0x1100), preferred + 0x1500);
  EXPECT_EQ(Read32(base + 0x1400), preferred + 0x1010);
  EXPECT_EQ(Read32(base + 0x1800), 0x1000u);  // the table itself is copied
  EXPECT_EQ(Read32(base + Image::kBssRva), 0u);
  EXPECT_EQ(PermissionsAt(base), "rw-p");
  EXPECT_EQ(PermissionsAt(base + Image::kImageSize - 1), "rw-p");

  EXPECT_TRUE(dll.Free());
  EXPECT_EQ(dll.ModuleBase(), 0u);
  EXPECT_EQ(dll.EntryPointAddress(), 0u);
  EXPECT_TRUE(RangeIsFree(preferred));
}

TEST(MemoryDll, LoadsElsewhereBelow4GiBAndMovesEveryHighLowSlot) {
  const std::uint32_t free = FreeBase();
  void* occupant = MapFixed(free, Image::kImageSize);
  ASSERT_NE(occupant, nullptr);
  const struct {
    const char* why;
    std::uint32_t preferred;
  } cases[] = {
      {"preferred range taken", free},
      {"preferred base 0", 0},
      {"preferred range crosses 4 GiB", 0xFFFFE000},
      {"preferred base not page aligned", free + 0x800},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    MemoryDll dll;
    ASSERT_TRUE(dll.Load(pe_test_images::WithRelocations(c.preferred).file));
    const std::uint32_t base = dll.ModuleBase();
    EXPECT_NE(base, c.preferred);
    EXPECT_EQ(base % 0x10000, 0u);
    EXPECT_LE(std::uint64_t{base} + Image::kImageSize, k4GiB);
    EXPECT_EQ(PermissionsAt(base), "rw-p");
    EXPECT_EQ(Read32(base + 0x1100), base + 0x1500);
    EXPECT_EQ(Read32(base + 0x1104), base + 0x2000);
    EXPECT_EQ(Read32(base + 0x1200), base + 0x1000);
    EXPECT_EQ(Read32(base + 0x1400), base + 0x1010);  // block of odd size
    EXPECT_EQ(Read32(base + 0x1300), 0x11223344u);    // not a HIGHLOW entry
    EXPECT_EQ(Read32(base + 0x1500), c.preferred + 0x1020);  // listed by no entry
    EXPECT_EQ(Read32(base + 0x1000), c.preferred + 0x1030);  // walk ended at the small block
  }
  munmap(occupant, Image::kImageSize);
}

TEST(MemoryDll, ResolverSuppliesImportsByNameAndOrdinal) {
  ResolverLog log;
  MemoryDll dll;
  ASSERT_TRUE(dll.Load(pe_test_images::WithImports(FreeBase()).file, Resolve,
                       reinterpret_cast<std::uintptr_t>(&log)));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"KERNEL32.dll", "GetTickCount"}, {"KERNEL32.dll", "7"}};
  EXPECT_EQ(log.calls, expected);
  EXPECT_EQ(Read32(dll.ModuleBase() + 0x1300), 0x5000u);
  EXPECT_EQ(Read32(dll.ModuleBase() + 0x1304), 0x7007u);
}

TEST(MemoryDll, AnImportNobodySuppliesFailsAndReleasesTheImage) {
  const std::uint32_t preferred = FreeBase();
  const std::string image = pe_test_images::WithImports(preferred).file;
  ResolverLog refusesOrdinal;
  refusesOrdinal.ordinalAnswer = 0;

  MemoryDll withoutResolver;
  EXPECT_FALSE(withoutResolver.Load(image));
  EXPECT_EQ(withoutResolver.ModuleBase(), 0u);
  EXPECT_TRUE(RangeIsFree(preferred));

  MemoryDll withResolver;
  EXPECT_FALSE(withResolver.Load(image, Resolve, reinterpret_cast<std::uintptr_t>(&refusesOrdinal)));
  EXPECT_EQ(refusesOrdinal.calls.size(), 2u);
  EXPECT_EQ(withResolver.ModuleBase(), 0u);
  EXPECT_TRUE(RangeIsFree(preferred));
}

TEST(MemoryDll, FindsExportsByNameWithExactCaseAndByDecimalOrdinal) {
  MemoryDll dll;
  EXPECT_EQ(dll.FindExport("Alpha"), 0u);  // nothing loaded
  ASSERT_TRUE(dll.Load(pe_test_images::WithExports(FreeBase()).file));
  const std::uint32_t base = dll.ModuleBase();
  const struct {
    const char* name;
    std::uint32_t address;  // 0: not found
  } cases[] = {
      {"Alpha", base + 0x1500}, {"Beta", base + 0x1520}, {"alpha", 0}, {"Alph", 0},
      {"Gamma", 0},           // its function entry is 0
      {"Decoy", 0},           // lies after "Alpha" but AddressOfNames does not list it
      {"10", base + 0x1500}, {"11", base + 0x1510}, {"12", base + 0x1520},
      {"13", 0}, {"14", 0}, {"9", 0}, {"-1", 0}, {"4294967306", 0},
      {"012", base + 0x1510},  // not written as a number is written: a name
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(dll.FindExport(c.name), c.address) << c.name;
}

TEST(MemoryDll, LyingExportTablesFindNothing) {
  const std::uint32_t directory = 0x1100;
  const struct {
    const char* why;
    std::function<void(Image&)> lie;
    const char* query;
  } cases[] = {
      {"directory outside the image", [](Image& i) { i.SetDirectory(0, 0x2FF0, 0x40); }, "10"},
      {"directory size 0", [](Image& i) { i.SetDirectory(0, 0x1100, 0); }, "Alpha"},
      {"names array outside", [&](Image& i) { i.Data32(directory + 32, 0xFFFFFFF0); }, "Beta"},
      {"names run off the image", [&](Image& i) { i.Data32(directory + 24, 0x40000000); }, "Nope"},
      {"name at the image's end", [](Image& i) { i.Data32(0x1300, Image::kImageSize); }, "Alpha"},
      {"ordinals array outside", [&](Image& i) { i.Data32(directory + 36, 0xFFFFFFFF); }, "Alpha"},
      {"functions array outside", [&](Image& i) { i.Data32(directory + 28, 0x7FFFFFFF); }, "10"},
      {"function count lies", [&](Image& i) { i.Data32(directory + 20, 0x7FFFFFFF); }, "100000"},
      {"function outside the image", [](Image& i) { i.Data32(0x1200, 0x12345678); }, "Alpha"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Image image = pe_test_images::WithExports(FreeBase());
    c.lie(image);
    MemoryDll dll;
    ASSERT_TRUE(dll.Load(image.file));
    EXPECT_EQ(dll.FindExport(c.query), 0u);
  }
}

TEST(MemoryDll, RefusesALibraryWhoseEntryPointWouldRunAndLoadsTheRest) {
  const struct {
    const char* why;
    std::uint16_t characteristics;
    std::uint32_t entryPoint;
    bool loads;
  } cases[] = {
      {"library with an entry point", Image::kExecutableImage | Image::kDllImage, 0x1010, false},
      {"library without an entry point", Image::kExecutableImage | Image::kDllImage, 0, true},
      {"program: its entry is not called", Image::kExecutableImage, 0x1010, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const std::uint32_t preferred = FreeBase();
    Image image(preferred);
    image.Set16(Image::kCharacteristics, c.characteristics);
    image.Set32(Image::kEntryPoint, c.entryPoint);
    MemoryDll dll;
    EXPECT_EQ(dll.Load(image.file), c.loads);
    if (c.loads) {
      EXPECT_EQ(dll.EntryPointAddress(), preferred + c.entryPoint);
    } else {
      EXPECT_EQ(dll.ModuleBase(), 0u);
      EXPECT_EQ(dll.EntryPointAddress(), 0u);
      EXPECT_TRUE(RangeIsFree(preferred));
    }
  }
}

TEST(MemoryDll, RefusesBadImagesWithoutLeavingMemoryBehind) {
  using pe_test_images::WithImports;
  using pe_test_images::WithRelocations;
  const std::uint32_t preferred = FreeBase();
  const auto relocations = [&](std::function<void(Image&)> lie) {
    Image image = WithRelocations(preferred);
    lie(image);
    return image.file;
  };
  const auto imports = [&](std::function<void(Image&)> lie) {
    Image image = WithImports(preferred);
    lie(image);
    return image.file;
  };
  const struct {
    const char* why;
    std::string image;
  } cases[] = {
      {"fewer than 64 bytes", WithRelocations(preferred).file.substr(0, 63)},
      {"no MZ", relocations([](Image& i) { i.Set16(0, 0x4D5A); })},
      {"negative e_lfanew", relocations([](Image& i) { i.Set32(0x3C, 0x80000000); })},
      {"NT headers past the end",
       relocations([](Image& i) { i.Set32(0x3C, static_cast<std::uint32_t>(i.file.size()) - 100); })},
      {"no PE signature", relocations([](Image& i) { i.Set32(Image::kNt, 0x00014550); })},
      {"not an executable image",
       relocations([](Image& i) { i.Set16(Image::kCharacteristics, Image::kDllImage); })},
      {"section table past the end", relocations([](Image& i) { i.Set16(Image::kSectionCount, 200); })},
      {"image size 0", relocations([](Image& i) {
         i.Set16(Image::kSectionCount, 0);
         i.Set32(Image::kSizeOfImage, 0);
       })},
      {"image smaller than its headers", relocations([](Image& i) {
         i.Set16(Image::kSectionCount, 0);
         i.Set32(Image::kSizeOfImage, 0x100);
       })},
      {"section alignment 0", relocations([](Image& i) { i.Set32(Image::kSectionAlignment, 0); })},
      {"raw data past the end",
       relocations([](Image& i) { i.Set32(Image::SectionHeader(0) + 20, 0x401); })},
      {"raw data offset wraps",
       relocations([](Image& i) { i.Set32(Image::SectionHeader(0) + 20, 0xFFFFFF00); })},
      {"section reaches 4 GiB",
       relocations([](Image& i) { i.Set32(Image::SectionHeader(1) + 12, 0xFFFFF000); })},
      {"relocation table outside the image", relocations([](Image& i) { i.SetDirectory(5, 0x5000, 8); })},
      {"relocation block longer than the image", relocations([](Image& i) { i.Data32(0x1804, 0x10000); })},
      {"relocated slot past the image's end", relocations([](Image& i) { i.Data32(0x1800, 0x2FFE); })},
      {"import descriptors run off the image", imports([](Image& i) { i.SetDirectory(1, 0x2FF0, 40); })},
      {"library name outside the image", imports([](Image& i) { i.Data32(0x1100 + 12, 0x3000); })},
      {"library name without its end", imports([](Image& i) {
         i.Set16(Image::kSectionCount, 1);  // the image ends with the data section
         i.Set32(Image::kSizeOfImage, 0x2000);
         i.Data32(0x1100 + 12, 0x1FFC);
         i.Data32(0x1FFC, 0x44434241);  // "ABCD"
       })},
      {"import address table outside the image", imports([](Image& i) { i.Data32(0x1100 + 16, 0x7FFFFFF0); })},
      {"import name outside the image", imports([](Image& i) { i.Data32(0x1300, 0x00FFFFFF); })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    MemoryDll dll;
    EXPECT_FALSE(dll.Load(c.image, ResolveAll));
    EXPECT_EQ(dll.ModuleBase(), 0u);
    EXPECT_TRUE(RangeIsFree(preferred));
  }
}

TEST(MemoryDll, RefusesEveryTruncationOfAGoodImage) {
  const std::string image = pe_test_images::WithImports(FreeBase()).file;
  MemoryDll dll;
  ASSERT_TRUE(dll.Load(image, ResolveAll));
  for (std::size_t length = 0; length < image.size(); ++length) {
    ASSERT_FALSE(dll.Load(std::string(image, 0, length), ResolveAll)) << length;
  }
}

TEST(MemoryDll, OwnsItsImageAlone) {
  const std::uint32_t first = FreeBase();
  MemoryDll empty;
  EXPECT_TRUE(empty.Free());

  MemoryDll dll;
  ASSERT_TRUE(dll.Load(pe_test_images::WithExports(first).file));
  const std::uint32_t second = FreeBase();
  ASSERT_TRUE(dll.Load(pe_test_images::WithExports(second).file));  // frees the first
  EXPECT_EQ(dll.ModuleBase(), second);
  EXPECT_TRUE(RangeIsFree(first));
  {
    MemoryDll moved(std::move(dll));
    EXPECT_EQ(dll.ModuleBase(), 0u);
    EXPECT_EQ(dll.FindExport("Alpha"), 0u);
    EXPECT_EQ(moved.FindExport("Alpha"), second + 0x1500);

    MemoryDll target;
    ASSERT_TRUE(target.Load(pe_test_images::WithExports(first).file));
    target = std::move(moved);  // releases the target's own image
    EXPECT_TRUE(RangeIsFree(first));
    EXPECT_EQ(target.ModuleBase(), second);
  }
  EXPECT_TRUE(RangeIsFree(second));  // the last owner went
  EXPECT_TRUE(dll.Free());
}

TEST(MemoryDll, SkinLibraryStepLoadsNothing) { EXPECT_FALSE(LoadSkinLibrary()); }
