// libFuzzer target: the world clock's reading of a fetched world-time page.
#include "common/worldtime.h"
#include "fuzz_support.h"
#include "platform/datetimeparse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string page(reinterpret_cast<const char*>(data), size);
  platform::DateTime cityTime;
  std::string difference, zone, weather, nextDays, coordinates, sun;
  ReadWorldTimePage(page, cityTime, &difference, &zone, &weather, &nextDays, &coordinates, &sun);
  platform::TextToDateTime(page);
  return 0;
}
