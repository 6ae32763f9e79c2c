#include "main/config/configfile.h"

#include "common/numbers.h"
#include "common/text.h"
#include "platform/programfolder.h"

#include <chrono>
#include <cstdio>

namespace {

long long LocalSeconds(const platform::DateTime& moment) {
  using namespace std::chrono;
  const sys_days day{year{moment.year} / month{static_cast<unsigned>(moment.month)} /
                     std::chrono::day{static_cast<unsigned>(moment.day)}};
  return static_cast<long long>(day.time_since_epoch().count()) * 86400 + moment.hour * 3600 +
         moment.minute * 60 + moment.second - 8 * 3600;
}

}  // namespace

std::string SecondsSince1970(const platform::DateTime& moment, bool milliseconds) {
  const std::string seconds = std::to_string(LocalSeconds(moment));
  return milliseconds ? seconds + "000" : seconds.substr(0, 10);
}

std::string ToUnixSeconds(bool milliseconds) {
  const auto now = std::chrono::system_clock::now();
  const platform::DateTime moment = platform::Now();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(millis));
  const std::string text = std::to_string(LocalSeconds(moment)) + digits;
  return milliseconds ? text : text.substr(0, 10);
}

std::string BytesAfterMarker(std::string_view bytes, std::string_view marker) {
  const size_t at = bytes.find(marker);
  if (at == std::string_view::npos) return {};
  return std::string(bytes.substr(at + marker.size()));
}

std::string LocalCopyPath() { return platform::ProgramFolder() + "\\" + std::string(kLocalCopyName); }

std::string LocalCopyBytes(std::string_view held) {
  const long long expiry = std::stoll(SecondsSince1970(platform::Now())) + kLocalCopyLifetimeSeconds;
  return "[t=" + std::to_string(expiry) + "][" + std::string(held);
}

std::string LocalCopyStamp(std::string_view bytes) { return TextBetween(bytes, "[t=", "]"); }

bool LocalCopyCurrent(std::string_view stamp) {
  // The program writes a copy that expires one day ahead; one further ahead is damaged.
  const double ahead = PlainNumber(stamp) - PlainNumber(ToUnixSeconds());
  return ahead > 0.0000001 && ahead <= kLocalCopyLifetimeSeconds + kLocalCopyClockSlackSeconds;
}

std::string LocalCopyPayload(std::string_view bytes) { return BytesAfterMarker(bytes, "]["); }
