// libFuzzer target: "url.txt" as the favourites bar reads it: its eight lines, each line's
// caption and address, and the icon address fetched for it.
#include "common/httprequest.h"
#include "fuzz_support.h"
#include "main/home/favorites.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::ScratchProgramFolder();
  platform::WriteWholeFile(FavoritesFile(), std::string_view(reinterpret_cast<const char*>(data), size));
  for (int slot = 0; slot <= kFavoriteSlots + 1; ++slot) {
    const std::string line = SplitLines(FavoritesFile(), slot);
    SiteName(line);
    const std::string address = SiteAddress(line);
    std::string url;
    if (!SplitUrl(address, true).empty()) WireAddress(SiteIconAddress(address), url);
  }
  return 0;
}
