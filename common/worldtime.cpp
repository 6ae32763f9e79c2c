#include "common/worldtime.h"

#include "common/filelist.h"
#include "common/httprequest.h"
#include "platform/datetimeparse.h"
#include "platform/ini.h"

namespace {

std::string PagePath(std::string_view cityKey) {
  if (cityKey == "0") return "beijing/";
  if (cityKey == "1") return "washington-dc/";
  if (cityKey == "2") return "london/";
  if (cityKey == "3") return "tokyo/";
  return std::string(cityKey) + "/";
}

void StoreFact(std::string* result, const std::string& page, std::string_view marker) {
  if (result) *result = ReplaceText(TextBetween(page, marker, "</p>"), "<br>", "");
}

}  // namespace

std::string WorldTimeSiteAddress() {
  std::string address = platform::ReadSetting("5ZoneClock", "WorldTimeSiteAddress", "http://worldtime.example/");
  if (!address.ends_with("/")) address += "/";
  return address;
}

void WorldTimeFetch(std::string_view cityKey, platform::DateTime& cityTime, std::string* differenceToBeijing,
                    std::string* timeZone, std::string* weather, std::string* nextTwoDays,
                    std::string* coordinates, std::string* sunriseSunset) {
  PumpPendingInput();
  const std::string page = HttpRequest(WorldTimeSiteAddress() + PagePath(cityKey));
  ReadWorldTimePage(page, cityTime, differenceToBeijing, timeZone, weather, nextTwoDays, coordinates,
                    sunriseSunset);
}

void ReadWorldTimePage(const std::string& page, platform::DateTime& cityTime, std::string* differenceToBeijing,
                       std::string* timeZone, std::string* weather, std::string* nextTwoDays,
                       std::string* coordinates, std::string* sunriseSunset) {
  std::string clock = TextBetween(page, "<p id=#引号clock#引号 class=#引号time#引号>", "</p></li>");
  clock = ReplaceText(clock, TextBetween(clock, " ", " "), "");  // the weekday
  clock = ReplaceText(clock, "年", "-");
  clock = ReplaceText(clock, "月", "-");
  clock = ReplaceText(clock, "日 ", "");
  cityTime = platform::TextToDateTime(clock);

  StoreFact(differenceToBeijing, page, "li><b>和北京时差</b><p>当前时间");
  StoreFact(timeZone, page, "<li><b>所处时区</b><p>");
  StoreFact(weather, page, "<li><b>天气情况</b><p>今天天气：");
  StoreFact(nextTwoDays, page, "<li><b>未来两天</b><p>");
  StoreFact(coordinates, page, "<li><b>经纬度坐标</b><p>");
  StoreFact(sunriseSunset, page, "<li><b>日出日落</b><p>");
}
