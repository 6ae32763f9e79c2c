// The world clock driven through its window against world-time pages on 127.0.0.1, with the
// computer's clock read from the test and its setter replaced.
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/systemclock.h"
#include "platform/ui/controls.h"
#include "platform/ui/timer.h"
#include "plugins/contract/plugin.h"
#include "plugins/zoneclock/worldclock.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>

using testsupport::LoopbackServer;
using testsupport::Pump;
using testsupport::WaitUntil;
using SystemClock = std::chrono::system_clock;

namespace {

bool operator==(const platform::DateTime& a, const platform::DateTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

// The cast cuts to whole milliseconds, so fractions of a second survive into the time point:
// At(36001.9) lies 36001900 ms after the clock's epoch. Tests of the rounding in ElapsedSeconds
// depend on that.
SystemClock::time_point At(double seconds) {
  return SystemClock::time_point(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
}

// A city page as the world-time site writes it (GBK here, UTF-8 on the wire).
std::string CityPage(const std::string& clockText, const std::string& zone) {
  return "<html><ul><li><p id=\"clock\" class=\"time\">" + clockText + "</p></li>"
         "<li><b>所处时区</b><p>" + zone + "</p></li></ul></html>";
}

// The index ties this array to the label and button arrays below: entry 2 is London in each of
// them. The order is also the order in which a refresh is expected to request the pages, so
// reordering one array means reordering the rest and the expected tables in the tests.
const char* const kPaths[] = {"/beijing/", "/san-francisco/", "/london/", "/tokyo/"};
const char* const kDateLabels[] = {"透明标签_北京时间", "透明标签_美国时间", "透明标签_英国时间", "透明标签_日本时间"};
const char* const kTimeLabels[] = {"透明标签_北京时间1", "透明标签_美国时间1", "透明标签_英国时间1", "透明标签_日本时间1"};
const char* const kZoneLabels[] = {"透明标签_北京时间_附加信息", "透明标签_美国时间_附加信息",
                                   "透明标签_英国时间_附加信息", "透明标签_日本时间_附加信息"};
const char* const kButtons[] = {"按钮EX设置系统时间1", "按钮EX设置系统时间2", "按钮EX设置系统时间3", "按钮EX设置系统时间4"};
const std::string kWaitText = "请稍候，正在获取时间...";

// Drives the real window while the test owns its surroundings: pages come from the loopback
// server, the time from now, and set-time calls and messages end up in clockSet and atMessage.
// Creating the window starts a refresh, which stops the ticker (period 0) and starts it again at
// 500 when it is done. The helpers read that period to tell where the window is in this cycle.
class ZoneClockTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    HostFolder = folder.path();
    // Has to be written before OpenWindow(), because the first refresh begins with the window's
    // creation and must already go to the loopback server.
    platform::WriteIni(folder.file("setup.ini"), "5ZoneClock", "WorldTimeSiteAddress", server.address() + "/");
    pages = {
        {"/beijing/", CityPage("2016年03月22日 星期二 23:59:59", "GMT+8")},
        {"/san-francisco/", CityPage("2016年03月22日 星期二 08:59:59", "GMT-8<br>(夏令时 GMT-7)")},
        {"/london/", CityPage("2016年03月22日 星期二 15:59:59", "GMT+0")},
        {"/tokyo/", CityPage("2016年03月23日 星期三 00:59:59", "GMT+9")},
    };
    // Time stands still until a test or the message script moves now, so the expected seconds
    // don't depend on how long a wait takes.
    SetClockReader([this] { return At(now.load()); });
    // Records the time before giving the answer, so a refused attempt is also listed in clockSet.
    // The lock pairs with the one in ClockSet(), which lets the setter be called from another
    // thread than the test's.
    previousSetter = platform::SetClockSetter([this](const platform::DateTime& time) {
      std::lock_guard lock(mutex);
      clockSet.push_back(time);
      return setterAnswer.load();
    });
    // The list of shown messages lives outside the fixture, so messages from an earlier test would
    // otherwise be counted in this one.
    platform::ClearShownMessageBoxes();
    // Each message costs one second of the test's time. Expected times after a message include it:
    // a page reading of 23:59:59 stands at 00:00:00 once the box has been answered.
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) {
      // The window behind the message, and its clocks a second later (as a real box would
      // serve the window's timer while it waits).
      atMessage.period = Ticker()->Period();
      atMessage.buttonsOn = ButtonsEnabled();
      // The labels are copied before now moves, so dates and times hold what stood on the window
      // as the message appeared, and timeASecondOn holds what a tick made of it.
      for (int city = 0; city < 4; ++city) {
        atMessage.dates[city] = Text(kDateLabels[city]);
        atMessage.times[city] = Text(kTimeLabels[city]);
      }
      now = now + 1;
      // This needs a running ticker: if the window showed its message with the timer stopped, the
      // wait inside Tick() would fail the test.
      Tick();
      atMessage.timeASecondOn = Text(kTimeLabels[0]);
      return platform::BoxAnswer::Ok;
    });
  }
  void TearDown() override {
    // The window goes first, while the replaced clock, setter and message script are still in
    // place for whatever its destruction runs. The hooks go next, since their lambdas capture this
    // fixture. In a test that has already closed the window this reset does nothing.
    window.reset();
    platform::SetMessageBoxScript(nullptr);
    platform::SetClockSetter(previousSetter);
    SetClockReader({});
  }

  void OpenWindow() {
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
  }
  void OpenAndRefresh() {
    // The window pointer is owned by the fixture; PluginWindow gets a plain pointer to the same
    // widget.
    OpenWindow();
    ASSERT_TRUE(WaitUntil([&] { return Ticker()->Period() == 500; }));
  }
  // Lets the timer tick once more.
  void Tick() {
    int ticks = 0;
    // Qt calls slots in the order they were connected, so this counter runs after the slots
    // connected to the timer earlier. By the time ticks rises, their work for that tick is done
    // and the labels can be read.
    const QMetaObject::Connection counting = QObject::connect(Ticker(), &QTimer::timeout, [&] { ++ticks; });
    EXPECT_TRUE(WaitUntil([&] { return ticks > 0; }));
    // The lambda refers to the local ticks, so the connection must not outlive this call.
    QObject::disconnect(counting);
  }

  std::string Text(std::string_view name) { return platform::ui::Text(platform::ui::Find(window.get(), name)); }
  QAbstractButton* Button(std::string_view name) { return platform::ui::Find<QAbstractButton>(window.get(), name); }
  platform::ui::Timer* Ticker() { return platform::ui::Find<platform::ui::Timer>(window.get(), "时钟1"); }
  std::vector<std::string> Targets() {
    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    return targets;
  }
  std::vector<platform::DateTime> ClockSet() {
    std::lock_guard lock(mutex);
    return clockSet;
  }
  // Not the opposite of ButtonsDisabled(): with three buttons on and one off, both return false.
  // Each demands the same state of the whole row.
  bool ButtonsEnabled() {
    bool all = true;
    for (const char* button : kButtons) all = all && Button(button)->isEnabled();
    return all;
  }
  bool ButtonsDisabled() {
    bool none = true;
    for (const char* button : kButtons) none = none && !Button(button)->isEnabled();
    return none;
  }
  // From now on every page waits until released.
  void HoldPages() {
    // Set before the responder is installed, so a request reaching the new responder at once
    // already finds the hold in force.
    held = true;
    server.setStreamResponder([this](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
      // Waits in slices of 20 ms, so a release is noticed quickly, and leaves the loop as soon as
      // sleep() reports false. The page is looked up after the wait, so it is the one in pages at
      // release time.
      while (held && stream.sleep(std::chrono::milliseconds(20))) {
      }
      if (!stream.clientGone()) stream.send(Page(request));
    });
  }
  std::string Page(const testsupport::RawRequest& request) {
    // Requests may be answered while a test changes pages, as the London test does with its window
    // open.
    std::lock_guard lock(mutex);
    const auto page = pages.find(request.target);
    // A path taken out of pages gets a 404, which is how a test makes one city's reading fail.
    if (page == pages.end()) return LoopbackServer::Answer("", "text/html", "HTTP/1.1 404 Not Found");
    return LoopbackServer::Answer(platform::GbkToUtf8(page->second), "text/html; charset=utf-8");
  }

  // Guards pages and clockSet. It and pages are declared ahead of server, so they exist before the
  // server can call Page() and are destroyed after it.
  std::mutex mutex;
  std::map<std::string, std::string> pages;
  LoopbackServer server{[this](const testsupport::RawRequest& request) { return Page(request); }};
  std::atomic<bool> held{false};
  std::atomic<double> now{1458662400.0};
  std::vector<platform::DateTime> clockSet;
  // What the replaced setter reports back: true for a clock that was set, false for a system that
  // refuses.
  std::atomic<bool> setterAnswer{true};
  platform::ClockSetter previousSetter;
  struct {
    // -1 is neither the stopped period 0 nor the running 500, so a script that never ran can't
    // pass for either.
    int period = -1;
    bool buttonsOn = false;
    std::array<std::string, 4> dates, times;
    std::string timeASecondOn;
  } atMessage;
  std::unique_ptr<QWidget> window;
};

}  // namespace

// The cut applies to the difference, not to the two readings: 36000.5 to 36061.4 is 60.9 s and
// gives 60, where whole seconds taken first would give 61. The negative cases tell cutting from
// rounding down: -0.5 gives 0 rather than -1, and -1.9 gives -1 rather than -2.
TEST(WorldClockArithmetic, ElapsedSecondsAreCutTowardZero) {
  const struct {
    double from, to;
    long long elapsed;
  } cases[] = {
      {36000.0, 36000.0, 0}, {36000.0, 36001.9, 1}, {36000.0, 36000.99, 0},
      {36000.5, 36061.4, 60}, {36000.0, 35999.5, 0}, {36000.0, 35998.1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    EXPECT_EQ(ElapsedSeconds(At(c.from), At(c.to)), c.elapsed);
  }
}

// 2016 is a leap year and 2015 is not, so the same hour added to 28 February 23:00 lands on the
// 29th in one and on 1 March in the other. The case with -1 crosses the leap day backwards, and 3
// * 86400 + 61 carries into days, minutes and seconds at once.
TEST(WorldClockArithmetic, AddedSecondsRollOverDaysMonthsAndYears) {
  const struct {
    platform::DateTime from;
    long long seconds;
    platform::DateTime to;
  } cases[] = {
      {{2016, 3, 22, 23, 59, 59}, 1, {2016, 3, 23, 0, 0, 0}},
      {{2016, 3, 22, 10, 0, 0}, 0, {2016, 3, 22, 10, 0, 0}},
      {{2016, 2, 28, 23, 0, 0}, 3600, {2016, 2, 29, 0, 0, 0}},
      {{2015, 2, 28, 23, 0, 0}, 3600, {2015, 3, 1, 0, 0, 0}},
      {{2016, 12, 31, 23, 59, 30}, 45, {2017, 1, 1, 0, 0, 15}},
      {{2016, 3, 1, 0, 0, 0}, -1, {2016, 2, 29, 23, 59, 59}},
      {{2016, 3, 22, 8, 0, 0}, 3 * 86400 + 61, {2016, 3, 25, 8, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_TRUE(AddSeconds(c.from, c.seconds) == c.to);
  }
}

TEST_F(ZoneClockTest, TheFirstRefreshRunsOnAWorkerWithTheButtonsOffAndNoTicking) {
  // The hold comes before the window, or the first refresh could finish before the waiting state
  // is looked at.
  HoldPages();
  OpenWindow();
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "世界时间");
  EXPECT_EQ(Text("标签EX累计生成3"), "世界时间");
  EXPECT_EQ(Text("透明标签_美国时间6"), "中国时间采用国家授时中心时间，所有时间均为Amazon官方时间");
  const char* captions[][2] = {{"透明标签_美国时间3", "中国北京时间"},
                               {"透明标签_美国时间2", "美国太平洋时间"},
                               {"透明标签_美国时间4", "英国伦敦时间"},
                               {"透明标签_美国时间5", "日本东京时间"}};
  for (const auto& caption : captions) EXPECT_EQ(Text(caption[0]), caption[1]);
  for (const char* button : kButtons) EXPECT_EQ(Text(button), "设置系统时间为此时间");

  // The window is back at once while the first page is still on its way.
  ASSERT_TRUE(WaitUntil([&] { return server.requests().size() == 1 && Text(kDateLabels[3]) == kWaitText; }));
  for (int city = 0; city < 4; ++city) {
    EXPECT_EQ(Text(kDateLabels[city]), kWaitText);
    EXPECT_EQ(Text(kTimeLabels[city]), "");
  }
  EXPECT_TRUE(ButtonsDisabled());
  EXPECT_EQ(Ticker()->Period(), 0);
  // Long enough for a refresh running on the window's thread or a stray tick to show itself; the
  // time label must still be empty.
  Pump(300);
  EXPECT_EQ(Text(kTimeLabels[0]), "");

  held = false;
  ASSERT_TRUE(WaitUntil([&] { return Ticker()->Period() == 500; }));
  EXPECT_EQ(Targets(), std::vector<std::string>(kPaths, kPaths + 4));
  EXPECT_TRUE(ButtonsEnabled());
  // The San Francisco page has a line break tag between the two offsets; the label is expected to
  // show both parts joined without it.
  const char* zones[] = {"GMT+8", "GMT-8(夏令时 GMT-7)", "GMT+0", "GMT+9"};
  for (int city = 0; city < 4; ++city) EXPECT_EQ(Text(kZoneLabels[city]), zones[city]);
  // The clocks show at once, so an early click sets the page's time, not the waiting text.
  EXPECT_EQ(Text(kDateLabels[0]), "2016-03-22");
  EXPECT_EQ(Text(kTimeLabels[0]), "23:59:59");
  Button(kButtons[0])->click();
  ASSERT_TRUE(WaitUntil([&] { return !ClockSet().empty(); }));
  EXPECT_TRUE(ClockSet()[0] == (platform::DateTime{2016, 3, 22, 23, 59, 59}));
  // The click started another refresh; waiting for the ticker keeps the test from ending in the
  // middle of it.
  ASSERT_TRUE(WaitUntil([&] { return Ticker()->Period() == 500; }));
}

TEST_F(ZoneClockTest, TheClocksRunOnTheComputersClockFromTheRefreshStart) {
  OpenAndRefresh();
  // now has not moved since the refresh began, so zero seconds have elapsed and this tick must
  // reproduce the page readings.
  Tick();
  const char* pageReadings[][2] = {{"2016-03-22", "23:59:59"},
                                   {"2016-03-22", "08:59:59"},
                                   {"2016-03-22", "15:59:59"},
                                   {"2016-03-23", "00:59:59"}};
  for (int city = 0; city < 4; ++city) {
    EXPECT_EQ(Text(kDateLabels[city]), pageReadings[city][0]);
    EXPECT_EQ(Text(kTimeLabels[city]), pageReadings[city][1]);
  }

  now = now + 1.9;  // one whole second
  // Beijing and Tokyo differ here: 23:59:59 plus one second also turns the date, while 00:59:59
  // only turns the hour.
  Tick();
  const char* oneSecondOn[][2] = {{"2016-03-23", "00:00:00"},
                                  {"2016-03-22", "09:00:00"},
                                  {"2016-03-22", "16:00:00"},
                                  {"2016-03-23", "01:00:00"}};
  for (int city = 0; city < 4; ++city) {
    EXPECT_EQ(Text(kDateLabels[city]), oneSecondOn[city][0]);
    EXPECT_EQ(Text(kTimeLabels[city]), oneSecondOn[city][1]);
  }
}

TEST_F(ZoneClockTest, AClockWithoutAPageReadingHasItsButtonOffUntilARefreshReadsIt) {
  const std::string london = pages["/london/"];
  // No lock is needed yet, as no window exists to request a page.
  pages.erase("/london/");
  OpenAndRefresh();
  Tick();
  EXPECT_EQ(Text(kDateLabels[2]), "获取时间失败");
  EXPECT_EQ(Text(kTimeLabels[2]), "");
  EXPECT_EQ(Text(kZoneLabels[2]), "");
  EXPECT_EQ(Text(kTimeLabels[3]), "00:59:59");  // the others run as usual
  const bool usable[] = {true, true, false, true};
  for (int city = 0; city < 4; ++city) EXPECT_EQ(Button(kButtons[city])->isEnabled(), usable[city]) << city;
  // Qt ignores click() on a disabled button, so neither the setter nor a message may follow. The
  // pump leaves time for one to turn up.
  Button(kButtons[2])->click();
  Pump(100);
  EXPECT_TRUE(ClockSet().empty());
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());

  // The page is back: the refresh after setting another city's time reads it again.
  {
    std::lock_guard lock(mutex);
    pages["/london/"] = london;
  }
  Button(kButtons[3])->click();
  ASSERT_TRUE(WaitUntil([&] { return platform::ShownMessageBoxes().size() == 1; }));
  const std::vector<std::string> targets = Targets();
  // One request from the failed first refresh and one from the refresh after the Tokyo click: a
  // city that failed is asked again along with the others.
  EXPECT_EQ(std::count(targets.begin(), targets.end(), "/london/"), 2);
  EXPECT_TRUE(atMessage.buttonsOn);
  EXPECT_EQ(atMessage.dates[2], "2016-03-22");
  EXPECT_EQ(atMessage.times[2], "15:59:59");
  EXPECT_EQ(Text(kZoneLabels[2]), "GMT+0");
}

TEST_F(ZoneClockTest, EachButtonSetsTheClockToItsCityAndRefreshes) {
  const struct {
    platform::DateTime time;
    const char* message;
  } cases[] = {
      {{2016, 3, 23, 0, 0, 0}, "校对当前时间为 北京时间 成功！"},
      {{2016, 3, 22, 9, 0, 0}, "校对当前时间为 美国太平洋时间 成功！"},
      {{2016, 3, 22, 16, 0, 0}, "校对当前时间为 英国伦敦时间 成功！"},
      {{2016, 3, 23, 1, 0, 0}, "校对当前时间为 日本东京时间 成功！"},
  };
  // The expected times are the page readings plus one second, for the first click because of the
  // step below and for later ones because of the second added by the message script.
  OpenAndRefresh();
  // Each click sets the time its clock shows: a second past the page, as behind every message.
  now = now + 1;
  Tick();
  for (int city = 0; city < 4; ++city) {
    SCOPED_TRACE(city);
    platform::ClearShownMessageBoxes();
    // Emptied for each city, so that values left from the previous message can't satisfy the
    // checks.
    atMessage = {};
    const size_t requests = server.requests().size();
    const size_t sets = ClockSet().size();
    Button(kButtons[city])->click();
    // Checked without pumping events: the click handler itself has to stop the ticker before it
    // returns.
    EXPECT_EQ(Ticker()->Period(), 0);
    ASSERT_TRUE(WaitUntil([&] { return Ticker()->Period() == 500; }));
    ASSERT_EQ(ClockSet().size(), sets + 1);
    EXPECT_TRUE(ClockSet().back() == cases[city].time);
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    const platform::MessageBoxCall shown = platform::ShownMessageBoxes()[0];
    EXPECT_EQ(shown.text, cases[city].message);
    EXPECT_EQ(shown.title, "信息：");
    EXPECT_EQ(shown.buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(shown.icon, platform::BoxIcon::Information);
    EXPECT_EQ(shown.owner, window.get());
    // The message came after the refresh, over its clocks ticking and the buttons on.
    EXPECT_EQ(server.requests().size(), requests + 4);
    EXPECT_EQ(atMessage.period, 500);
    EXPECT_TRUE(atMessage.buttonsOn);
    // These are the bare page readings, not a second later: the refresh took a new starting point,
    // and the script copied the labels before moving now.
    EXPECT_EQ(atMessage.dates, (std::array<std::string, 4>{"2016-03-22", "2016-03-22", "2016-03-22", "2016-03-23"}));
    EXPECT_EQ(atMessage.times, (std::array<std::string, 4>{"23:59:59", "08:59:59", "15:59:59", "00:59:59"}));
    EXPECT_EQ(atMessage.timeASecondOn, "00:00:00");
    EXPECT_TRUE(ButtonsEnabled());
    // The new refresh start keeps the page readings: one second on, not one for each click.
    Tick();
    EXPECT_EQ(Text(kTimeLabels[0]), "00:00:00");
  }
}

TEST_F(ZoneClockTest, TheRefreshAfterASetTimeClickRunsOnAWorker) {
  OpenAndRefresh();
  Tick();
  HoldPages();
  Button(kButtons[0])->click();
  // Four requests belong to the first refresh, so the fifth is the held Beijing page of the second
  // one.
  ASSERT_TRUE(WaitUntil([&] { return server.requests().size() == 5 && Text(kDateLabels[0]) == kWaitText; }));
  Pump(600);  // past a tick's 500 ms: the window thread is free, the clocks stand still
  EXPECT_EQ(Ticker()->Period(), 0);
  EXPECT_TRUE(ButtonsDisabled());
  EXPECT_EQ(Text(kDateLabels[3]), kWaitText);
  // The clock may have been set by now, but its message has to wait for the refresh to end.
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());

  held = false;
  ASSERT_TRUE(WaitUntil([&] { return Ticker()->Period() == 500; }));
  EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
  Tick();
  // The page's reading and the second that passed behind the message.
  EXPECT_EQ(Text(kDateLabels[0]), "2016-03-23");
  EXPECT_EQ(Text(kTimeLabels[0]), "00:00:00");
}

// A refusal brings no refresh, so the old starting point stays and the seconds from the messages
// add up. London, third in line, has two messages before it: 15:59:59 becomes 16:00:01.
TEST_F(ZoneClockTest, AClockThatCannotBeSetSaysSoAndTicksOn) {
  const struct {
    platform::DateTime time;  // a second further on for each message before
    const char* message;
  } cases[] = {
      {{2016, 3, 22, 23, 59, 59}, "校对当前时间为 北京时间 失败，系统拒绝修改时间！"},
      {{2016, 3, 22, 9, 0, 0}, "校对当前时间为 美国太平洋时间 失败，系统拒绝修改时间！"},
      {{2016, 3, 22, 16, 0, 1}, "校对当前时间为 英国伦敦时间 失败，系统拒绝修改时间！"},
      {{2016, 3, 23, 1, 0, 2}, "校对当前时间为 日本东京时间 失败，系统拒绝修改时间！"},
  };
  OpenAndRefresh();
  Tick();
  setterAnswer = false;
  const size_t requests = server.requests().size();
  for (int city = 0; city < 4; ++city) {
    SCOPED_TRACE(city);
    platform::ClearShownMessageBoxes();
    atMessage = {};
    Button(kButtons[city])->click();
    EXPECT_EQ(Ticker()->Period(), 0);
    ASSERT_TRUE(WaitUntil([&] { return platform::ShownMessageBoxes().size() == 1; }));
    const platform::MessageBoxCall shown = platform::ShownMessageBoxes()[0];
    EXPECT_EQ(shown.text, cases[city].message);
    EXPECT_EQ(shown.title, "信息：");
    EXPECT_EQ(shown.buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(shown.icon, platform::BoxIcon::Warning);
    EXPECT_EQ(shown.owner, window.get());
    // Behind the message the clocks tick on and the buttons are back.
    EXPECT_EQ(atMessage.period, 500);
    EXPECT_TRUE(atMessage.buttonsOn);
    // Refused attempts count too, so one more entry is expected for each click.
    ASSERT_EQ(ClockSet().size(), static_cast<size_t>(city + 1));
    EXPECT_TRUE(ClockSet().back() == cases[city].time);
  }
  // Compared after the whole loop: none of the four refusals may have fetched a page.
  EXPECT_EQ(server.requests().size(), requests);
  now = now + 5;
  Tick();
  // Four messages and the five seconds above make nine since the refresh: 00:59:59 becomes
  // 01:00:08.
  EXPECT_EQ(Text(kTimeLabels[3]), "01:00:08");
}

TEST_F(ZoneClockTest, AWindowClosedDuringARefreshEndsItWithoutAnyChange) {
  HoldPages();
  OpenWindow();
  ASSERT_TRUE(WaitUntil([&] { return server.requests().size() == 1; }));
  window.reset();  // the worker is told to stop inside its request
  // Released only after the window is gone. A worker that carried on would now get its page and
  // ask for the next one, so a count still at 1 shows that it stopped.
  held = false;
  Pump(300);
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}
