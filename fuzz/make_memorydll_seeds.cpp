// Writes the loader tests' images as a seed corpus, so the fuzzer starts past the headers.
#include <cstdio>
#include <string>

#include "tests/common/pe_test_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  const std::uint32_t base = 0x10000000;
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"plain", PeTestImage(base).file},
      {"relocations", pe_test_images::WithRelocations(base).file},
      {"imports", pe_test_images::WithImports(base).file},
      {"exports", pe_test_images::WithExports(base).file},
  };
  for (const auto& seed : seeds) {
    const std::string path = std::string(argv[1]) + "/seed-" + seed.name;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(seed.bytes.data(), 1, seed.bytes.size(), file) != seed.bytes.size()) {
      std::perror(path.c_str());
      return 1;
    }
    std::fclose(file);
  }
  return 0;
}
