/*
 * Checks how a city's world-time page is fetched and cut into a date and six texts, and how date
 * text is parsed. The fixture answers requests from a loopback server and writes that server's
 * address to setup.ini, so a test first calls ServePage, then WorldTimeFetch, and compares the
 * results or the path of the last request. One test hands a page straight to ReadWorldTimePage,
 * and the table for TextToDateTime needs neither server nor folder. DateTime{} stands for the
 * invalid date throughout.
 */
#include "common/worldtime.h"

#include "platform/datetimeparse.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

namespace {

using testsupport::LoopbackServer;
using testsupport::RawRequest;
using testsupport::Readable;

// Lives in the unnamed namespace, where argument-dependent lookup from inside gtest's templates
// does not find it, so the tests write EXPECT_TRUE(a == b) instead of EXPECT_EQ.
bool operator==(const platform::DateTime& a, const platform::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

// The facts of a city page; "<br>" tags are taken out, "<BR>" stays.
const std::string kFacts =
    "<ul><li><b>和北京时差</b><p>当前时间比北京慢8小时</p></li>"
    "<li><b>所处时区</b><p>GMT+0<br>(夏令时 GMT+1)</p></li>"
    "<li><b>天气情况</b><p>今天天气：晴<br>15℃</p></li>"
    "<li><b>未来两天</b><p>多云<BR>小雨</p></li>"
    "<li><b>经纬度坐标</b><p>51°30'N 0°7'W</p></li>"
    "<li><b>日出日落</b><p>06:21 / 17:52</p></li></ul>";

std::string ClockParagraph(const std::string& clockText) {
  return "<li><p id=\"clock\" class=\"time\">" + clockText + "</p></li>";
}

class WorldTimeTest : public testsupport::ProgramFolderTest {
 protected:
  // Writes the server's address on each call, so a test that wants another address must write its
  // own after this call.
  void ServePage(const std::string& gbkPage) {
    page = gbkPage;
    platform::WriteIni(folder.file("setup.ini"), "5ZoneClock", "WorldTimeSiteAddress", server.address() + "/");
  }
  // Declared before the server, so it is built first and destroyed last; the responder reads it
  // through this.
  std::string page;
  // Pages go out in UTF-8 as the site serves them; the reader gets them back in GBK.
  LoopbackServer server{[this](const RawRequest&) {
    return LoopbackServer::Answer(platform::GbkToUtf8(page), "text/html; charset=utf-8");
  }};
};

// The lead-in words go as well: "当前时间比北京慢8小时" is read as "比北京慢8小时", and "今天天气：晴<br>15℃" as "晴15℃".
TEST_F(WorldTimeTest, ReadsAllSevenResults) {
  ServePage("<html>" + ClockParagraph("2016年03月07日 星期一 09:05:01") + kFacts + "</html>");
  platform::DateTime time;
  std::string difference, zone, weather, nextDays, coordinates, sun;
  WorldTimeFetch("2", time, &difference, &zone, &weather, &nextDays, &coordinates, &sun);
  EXPECT_EQ(server.requests().back().target, "/london/");
  EXPECT_TRUE(time == (platform::DateTime{2016, 3, 7, 9, 5, 1}));
  EXPECT_EQ(Readable(difference), u8"比北京慢8小时");
  EXPECT_EQ(Readable(zone), u8"GMT+0(夏令时 GMT+1)");
  EXPECT_EQ(Readable(weather), u8"晴15℃");
  EXPECT_EQ(Readable(nextDays), u8"多云<BR>小雨");
  EXPECT_EQ(coordinates, "51°30'N 0°7'W");
  EXPECT_EQ(sun, "06:21 / 17:52");
}

// Keys 0 to 3 stand for fixed cities, and another key becomes the path as it is. Keys are compared
// as text, so "00" is not "0", and an empty key leaves "//". An empty page will do, since only the
// request path is checked.
TEST_F(WorldTimeTest, CityKeysPickThePage) {
  ServePage("");
  const std::pair<const char*, const char*> cases[] = {
      {"0", "/beijing/"}, {"1", "/washington-dc/"}, {"2", "/london/"}, {"3", "/tokyo/"},
      {"san-francisco", "/san-francisco/"}, {"", "//"}, {"00", "/00/"},
  };
  for (const auto& [key, path] : cases) {
    platform::DateTime time;
    WorldTimeFetch(key, time);
    EXPECT_EQ(server.requests().back().target, path) << key;
  }
}

TEST_F(WorldTimeTest, ClockTextsAndMissingMarkers) {
  struct Case {
    const char* clock;
    platform::DateTime expected;
  } cases[] = {
      // The weekday is removed wherever it occurs.
      {"2016年03月07日 Mon 09:05:01 Mon", {2016, 3, 7, 9, 5, 1}},
      // No two blanks: no weekday, nothing removed, and the reading ends.
      {"2016年03月07日 09:05:01", {}},
      {"2016年02月30日 星期二 09:05:01", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Readable(c.clock));
    // The time-zone marker is there without a closing tag; the sunrise marker is missing.
    ServePage(ClockParagraph(c.clock) + "<li><b>所处时区</b><p>GMT+8");
    // Starts from a valid date and "old" texts, so a result that is left untouched fails the test.
    platform::DateTime time{2000, 1, 1, 1, 1, 1};
    std::string zone = "old", sun = "old";
    WorldTimeFetch("0", time, nullptr, &zone, nullptr, nullptr, nullptr, &sun);
    EXPECT_TRUE(time == c.expected);
    EXPECT_EQ(zone, "");
    EXPECT_EQ(sun, "");
  }
}

TEST_F(WorldTimeTest, FailedFetchGivesEmptyResultsAndTheInvalidDate) {
  ServePage(ClockParagraph("2016年03月07日 星期一 09:05:01") + kFacts);
  // Replaces the address ServePage wrote. The page itself is a good one, so empty results can come
  // only from the failed fetch.
  platform::WriteIni(folder.file("setup.ini"), "5ZoneClock", "WorldTimeSiteAddress", "http://127.0.0.1:1");
  platform::DateTime time{2016, 3, 7, 9, 5, 1};
  std::string difference = "old", zone = "old", weather = "old", nextDays = "old", coordinates = "old", sun = "old";
  WorldTimeFetch("0", time, &difference, &zone, &weather, &nextDays, &coordinates, &sun);
  EXPECT_TRUE(time == platform::DateTime{});
  for (const std::string* text : {&difference, &zone, &weather, &nextDays, &coordinates, &sun}) EXPECT_EQ(*text, "");
  EXPECT_TRUE(server.requests().empty());
}

TEST(ReadWorldTimePageTest, AZoneTextOfManyLineBreaksIsReadWhole) {
  std::string zone = "GMT";
  for (int i = 0; i < 200000; ++i) zone += "<br>";
  const std::string page = ClockParagraph("2016年03月07日 星期一 09:05:01") + "<li><b>所处时区</b><p>" + zone + "+8</p>";
  platform::DateTime time;
  std::string timeZone;
  ReadWorldTimePage(page, time, nullptr, &timeZone);
  EXPECT_TRUE(time == (platform::DateTime{2016, 3, 7, 9, 5, 1}));
  EXPECT_EQ(timeZone, "GMT+8");
}

// A missing time reads as midnight and missing seconds as 0; slashes and extra blanks are
// accepted. A day the month lacks, month 13, hour 24 or no blank between date and time gives the
// invalid date.
TEST(TextToDateTimeTest, Forms) {
  const std::pair<const char*, platform::DateTime> cases[] = {
      {"2016-03-07 09:05:01", {2016, 3, 7, 9, 5, 1}},
      {" 2016/3/7  9:05 ", {2016, 3, 7, 9, 5, 0}},
      {"2016-03-07", {2016, 3, 7, 0, 0, 0}},
      {"2016-02-29 00:00:00", {2016, 2, 29, 0, 0, 0}},
      {"2015-02-29 00:00:00", {}},
      {"2016-03-0709:05:01", {}},
      {"2016-13-01", {}},
      {"2016-03-07 24:00:00", {}},
      {"", {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_TRUE(platform::TextToDateTime(text) == expected) << text;
}

}  // namespace
