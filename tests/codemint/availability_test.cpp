// The availability check: the question before many codes, the check window's marks, and
// pausing, stopping and closing it in the middle of a search.
#include "plugins/codemint/availabilitycheck.h"
#include "tests/codemint/generator_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace codemint_test {
namespace {

const std::string kProductsPage =
    "<html><title>Amazon.com</title><a class=\"a-size-small a-link-normal a-text-normal\">product</a></html>";

std::vector<AvailabilityCheckWindow*> CheckWindows() {
  std::vector<AvailabilityCheckWindow*> windows;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* check = dynamic_cast<AvailabilityCheckWindow*>(widget)) windows.push_back(check);
  return windows;
}

class CheckWindowTest : public GeneratorTest {
 protected:
  void TearDown() override {
    delete check;
    GeneratorTest::TearDown();
  }
  void Open(TextArray codes) {
    check = new AvailabilityCheckWindow(std::move(codes));
    check->show();
  }
  std::string CheckText(std::string_view name) { return platform::ui::Text(platform::ui::Find(check, name)); }
  void ClickCheck(std::string_view name) { platform::ui::Find<QPushButton>(check, name)->click(); }
  std::vector<std::string> Items() {
    auto* list = platform::ui::Find<QListWidget>(check, "列表框1");
    std::vector<std::string> items;
    for (int row = 0; row < list->count(); ++row) items.push_back(platform::ui::ItemText(list, row));
    return items;
  }
  QProgressBar* Progress() { return platform::ui::Find<QProgressBar>(check, "进度条1"); }
  bool Finished() { return CheckText("透明标签1") == "查询完毕"; }

  // Half the page at once, the rest after a while, so a check is caught inside its request.
  void AnswerSlowly() {
    server.setStreamResponder([this](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
      const std::string page = Serve(request);
      stream.send(page.substr(0, page.size() / 2));
      if (stream.sleep(std::chrono::milliseconds(500))) stream.send(page.substr(page.size() / 2));
      else dropped = true;
      answered = true;
    });
  }

  QPointer<AvailabilityCheckWindow> check;
  std::atomic<bool> answered{false};
  std::atomic<bool> dropped{false};
};

}  // namespace

TEST_F(GeneratorTest, TheCheckAsksBeforeMoreThanTwentyCodes) {
  OpenWindow();
  Click("按钮EX4");  // nothing listed
  RunEan("1234", "56789", "21");
  Click("按钮EX4");  // nothing ticked
  EXPECT_TRUE(CheckWindows().empty());
  EXPECT_TRUE(Messages().empty());

  for (int row = 0; row < 20; ++row) platform::ui::SetItemChecked(&CodeList(), row, true);
  Click("按钮EX4");
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(CheckWindows().size(), 1u);
  AvailabilityCheckWindow* opened = CheckWindows()[0];
  EXPECT_EQ(opened, Generator().CheckWindow());
  EXPECT_TRUE(opened->isVisible());
  EXPECT_EQ(opened->size(), QSize(518, 327));
  EXPECT_EQ(platform::FromQString(opened->windowTitle()), "批量检查是否可用");
  EXPECT_EQ(opened->parentWidget(), nullptr);
  auto* items = platform::ui::Find<QListWidget>(opened, "列表框1");
  ASSERT_EQ(items->count(), 20);
  EXPECT_EQ(platform::ui::ItemText(items, 19), Codes()[19]);
  // A second click while it is open opens no second window.
  Click("按钮EX4");
  EXPECT_EQ(CheckWindows().size(), 1u);
  opened->close();
  ASSERT_TRUE(WaitUntil([&] { return CheckWindows().empty(); }));
  EXPECT_EQ(Generator().CheckWindow(), nullptr);

  platform::ui::SetItemChecked(&CodeList(), 20, true);
  answer = platform::BoxAnswer::No;
  Click("按钮EX4");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "您当前选择了21个条形码进行测试，检查需要连接Amazon服务器进行匹配测试，过多会导致检测变慢甚至被亚马逊屏蔽。"
            "因此建议您每隔500-1000挑一个进行测试。\r\n您确认要继续对当前选中的21条进行测试吗？");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Warning);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].owner, window.get());
  EXPECT_TRUE(CheckWindows().empty());
  answer = platform::BoxAnswer::Yes;
  Click("按钮EX4");
  ASSERT_EQ(CheckWindows().size(), 1u);
  EXPECT_EQ(platform::ui::Find<QListWidget>(CheckWindows()[0], "列表框1")->count(), 21);
  // The tool's window going (the program ending) takes the check with it.
  window.reset();
  EXPECT_TRUE(CheckWindows().empty());
}

// A check finished, its window left open: other codes ticked and the button pressed again check
// those codes in the same window.
TEST_F(GeneratorTest, TheOpenCheckWindowChecksTheNewlyTickedCodes) {
  OpenWindow();
  RunEan("1234", "56789", "30");
  const std::vector<std::string> codes = Codes();
  platform::ui::SetItemChecked(&CodeList(), 0, true);
  Click("按钮EX4");
  ASSERT_EQ(CheckWindows().size(), 1u);
  AvailabilityCheckWindow* opened = CheckWindows()[0];
  auto text = [&](std::string_view name) { return platform::ui::Text(platform::ui::Find(opened, name)); };
  auto* items = platform::ui::Find<QListWidget>(opened, "列表框1");
  ASSERT_TRUE(WaitUntil([&] { return text("透明标签1") == "查询完毕"; }));
  platform::ui::Find<QPushButton>(opened, "按钮2")->click();  // left paused: the new check runs all the same
  ASSERT_EQ(platform::ui::ItemText(items, 0), codes[0] + "    √");

  platform::ui::SetItemChecked(&CodeList(), 0, false);
  for (int row = 1; row <= 21; ++row) platform::ui::SetItemChecked(&CodeList(), row, true);
  Click("按钮EX4");
  ASSERT_EQ(Messages().size(), 1u);  // the question before 21 codes, answered 是
  ASSERT_EQ(CheckWindows(), std::vector<AvailabilityCheckWindow*>{opened});
  ASSERT_EQ(items->count(), 21);
  EXPECT_EQ(platform::ui::ItemText(items, 0), codes[1]);
  EXPECT_EQ(platform::ui::ItemText(items, 20), codes[21]);
  EXPECT_EQ(text("按钮2"), "暂停");
  ASSERT_TRUE(WaitUntil([&] { return platform::ui::ItemText(items, 1) == codes[2] + "    √"; }));
  EXPECT_EQ(platform::ui::ItemText(items, 0), codes[1] + "    √");
  const auto searches = SearchRequests();  // the old check's one, then the new check's
  ASSERT_GE(searches.size(), 3u);
  EXPECT_EQ(searches[1].target, kSearchPath + codes[1]);
  EXPECT_EQ(searches[2].target, kSearchPath + codes[2]);
}

// A check started anew in the middle of a search: the old check's answer marks nothing.
TEST_F(CheckWindowTest, ACheckStartedAnewDropsTheOldOne) {
  AnswerSlowly();
  Open({"6901234567908", "6901234567915"});
  ASSERT_TRUE(WaitUntil([&] { return !SearchRequests().empty(); }));
  check->StartAvailabilityCheck({"036000291452"});
  EXPECT_EQ(Items(), std::vector<std::string>{"036000291452"});
  ASSERT_TRUE(WaitUntil([&] { return Finished(); }));
  EXPECT_EQ(Items(), std::vector<std::string>{"036000291452    √"});
  EXPECT_TRUE(WaitUntil([&] { return dropped.load(); }));
  const auto searches = SearchRequests();
  ASSERT_EQ(searches.size(), 2u);
  EXPECT_EQ(searches[1].target, kSearchPath + "036000291452");
}

TEST_F(CheckWindowTest, EachCodeIsMarkedOneASecond) {
  searchPages["036000291452"] = kProductsPage;
  QElapsedTimer clock;
  clock.start();
  Open({"6901234567908", "036000291452", "69012345679", "6901234567915"});
  ASSERT_TRUE(WaitUntil([&] { return Items()[2] != "69012345679"; }));
  EXPECT_GE(clock.elapsed(), 1900);
  EXPECT_EQ(Items(), (std::vector<std::string>{"6901234567908    √", "036000291452    ×", "69012345679    ×",
                                               "6901234567915"}));
  EXPECT_EQ(CheckText("透明标签1"), "正在通过美国亚马逊批量检查EAN[3/4]");
  EXPECT_EQ(Progress()->value(), 3);
  EXPECT_EQ(Progress()->maximum(), 4);
  ASSERT_TRUE(WaitUntil([&] { return Finished(); }));
  EXPECT_GE(clock.elapsed(), 3900);  // the 11-digit code waits its second like the others
  EXPECT_EQ(Items().back(), "6901234567915    √");
  EXPECT_EQ(Progress()->value(), 0);
  EXPECT_EQ(CheckText("按钮2"), "暂停");
  const auto searches = SearchRequests();
  ASSERT_EQ(searches.size(), 3u);  // none for the 11-digit code
  EXPECT_EQ(searches[0].target, kSearchPath + "6901234567908");
  EXPECT_EQ(searches[0].method, "GET");
  EXPECT_EQ(searches[0].body, "");
  EXPECT_EQ(searches[0].header("Cookie"), "");
}

TEST_F(CheckWindowTest, WhatTheSearchPageSays) {
  struct Case {
    std::string code;
    std::string page;  // "" answers with the stand-in's own page
    bool usable;
    bool searched;
  };
  const std::string lower = "<span>&#034;6901234567908&#034;</span> DID NOT MATCH ANY PRODUCTS.";
  const Case cases[] = {
      {"6901234567908", "", true, true},
      {"6901234567908", lower, true, true},
      {"6901234567908", NoMatchPage("6901234567915"), false, true},  // another code's page
      {"6901234567908", kProductsPage, false, true},
      {"690123456790", "", true, true},   // 12 bytes
      {"69012345679", "", false, false},  // 11
      {"69012345679080", "", false, false},
      {"69012345&x=1#", "", false, true},  // percent-encoded, so it stays the query's value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    {
      std::lock_guard lock(mutex);
      searchPages.clear();
      if (!c.page.empty()) searchPages[c.code] = c.page;
    }
    const size_t before = SearchRequests().size();
    EXPECT_EQ(QueryCodeUsable(c.code), c.usable);
    EXPECT_EQ(SearchRequests().size() - before, c.searched ? 1u : 0u);
  }
  EXPECT_EQ(SearchRequests().back().target, kSearchPath + "69012345%26x%3D1%23");
  PointAt("http://127.0.0.1:1");
  EXPECT_FALSE(QueryCodeUsable("6901234567908"));
  platform::DeleteFile(folder.file("setup.ini"));
  EXPECT_EQ(UsSearchAddress("036000291452"),
            "http://www.amazon.com/s/ref=nb_sb_noss?url=search-alias%3Dfashion&field-keywords=036000291452");
}

TEST_F(CheckWindowTest, PauseHoldsTheCheckUntilResumed) {
  Open({"6901234567908", "6901234567915"});
  ASSERT_TRUE(WaitUntil([&] { return Items()[0] == "6901234567908    √"; }));
  ClickCheck("按钮2");  // inside the second's wait
  EXPECT_EQ(CheckText("按钮2"), "恢复");
  Pump(1500);
  EXPECT_EQ(SearchRequests().size(), 1u);
  EXPECT_EQ(CheckText("透明标签1"), "正在通过美国亚马逊批量检查EAN[1/2]");
  ClickCheck("按钮2");
  EXPECT_EQ(CheckText("按钮2"), "暂停");
  ASSERT_TRUE(WaitUntil([&] { return Finished(); }));
  EXPECT_EQ(Items()[1], "6901234567915    √");
}

TEST_F(CheckWindowTest, PauseThenStopInsideARequestEndsTheCheck) {
  AnswerSlowly();
  Open({"6901234567908", "6901234567915"});
  // The status line is posted before the search; both must have happened before the stop.
  ASSERT_TRUE(WaitUntil([&] {
    return !SearchRequests().empty() && CheckText("透明标签1") == "正在通过美国亚马逊批量检查EAN[1/2]";
  }));
  ClickCheck("按钮2");
  ClickCheck("按钮1");
  EXPECT_EQ(CheckText("按钮2"), "恢复");
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
  Pump(1500);
  EXPECT_TRUE(dropped);  // the search was given up mid-answer
  EXPECT_EQ(Items(), (std::vector<std::string>{"6901234567908", "6901234567915"}));
  EXPECT_EQ(CheckText("透明标签1"), "正在通过美国亚马逊批量检查EAN[1/2]");
  EXPECT_EQ(SearchRequests().size(), 1u);
  // On the ended check the pause button only swaps its caption.
  ClickCheck("按钮2");
  EXPECT_EQ(CheckText("按钮2"), "暂停");
  Pump(200);
  EXPECT_EQ(SearchRequests().size(), 1u);
}

TEST_F(CheckWindowTest, ClosingTheWindowDuringACheckStopsIt) {
  AnswerSlowly();
  Open({"6901234567908", "6901234567915"});
  ASSERT_TRUE(WaitUntil([&] { return !SearchRequests().empty(); }));
  check->close();
  ASSERT_TRUE(WaitUntil([&] { return check.isNull(); }));  // deleted, its worker ended
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
  EXPECT_TRUE(dropped);
  Pump(1300);
  EXPECT_EQ(SearchRequests().size(), 1u);
}

}  // namespace codemint_test
