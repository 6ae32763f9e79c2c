// The barcode lookup driven through its window against search pages on 127.0.0.1.
#include "platform/clipboard.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "plugins/barcode/codelist.h"
#include "plugins/codeprobe/barcodelookup.h"
#include "plugins/contract/plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <memory>

using testsupport::LoopbackServer;

namespace {

constexpr const char* kSettingKeys[] = {
    "MarketplaceUsAddress", "MarketplaceUkAddress", "MarketplaceJpAddress", "MarketplaceDeAddress",
    "MarketplaceFrAddress", "MarketplaceItAddress", "MarketplaceEsAddress", "MarketplaceCaAddress"};

using testsupport::Pump;
using testsupport::WaitUntil;

const std::string kNotUsedPage = "<html><title>Amazon.com: 6901234567908</title>no results</html>";
const std::string kUsedPage =
    "<html><title>amazon.com</title><a class=\"A-SIZE-SMALL a-link-normal a-text-normal\">x</a></html>";

class CodeProbeTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    HostFolder = folder.path();
    PointSitesAt(server.address());
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
    platform::ClearShownMessageBoxes();
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) { return answer.load(); });
  }
  void TearDown() override {
    window.reset();
    platform::SetMessageBoxScript(nullptr);
  }

  void PointSitesAt(const std::string& address) {
    for (const char* key : kSettingKeys) platform::WriteIni(folder.file("setup.ini"), "2bCodeProbe", key, address);
  }
  QWidget* Control(std::string_view name) { return platform::ui::Find(window.get(), name); }
  std::string Text(std::string_view name) { return platform::ui::Text(Control(name)); }
  void SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }
  void Click(std::string_view name) { platform::ui::Find<QAbstractButton>(window.get(), name)->click(); }
  std::vector<std::string> Results() { return SplitCodeList(Text("编辑框_查询结果")); }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  bool Idle() { return Text("标签EX_查询状态") == "查询状态：就绪"; }
  // Runs one lookup to its end (the status line turns back to idle).
  void LookUp(std::string_view code) {
    SetText("标签EX_查询状态", "");
    SetText("编辑框_要查询的条码", code);
    Click("按钮1");
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
  }
  void LookUpList(std::string_view list) {
    SetText("标签EX_查询状态", "");
    SetText("编辑框_UPC列表", list);
    Click("按钮5");
    ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
  }

  LoopbackServer server{[this](const testsupport::RawRequest&) { return LoopbackServer::Answer(page); }};
  std::string page = kNotUsedPage;
  std::atomic<platform::BoxAnswer> answer{platform::BoxAnswer::Ok};
  std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(CodeProbeTest, OpensWithTheSiteListAndTheFirstSitePicked) {
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "条码查重复");
  EXPECT_EQ(Text("窗口EX1"), "条码查重复");
  auto* sites = platform::ui::Find<QListWidget>(window.get(), "列表框EX2");
  ASSERT_EQ(sites->count(), 8);
  const char* entries[] = {"美国亚马逊查重复", "英国亚马逊查重复", "日本亚马逊查重复", "德国亚马逊查重复",
                           "法国亚马逊查重复", "意大利亚马逊查重复", "西班牙亚马逊查重复", "加拿大马逊查重复"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(platform::ui::ItemText(sites, i), entries[i]);
  EXPECT_EQ(sites->currentRow(), 0);
  EXPECT_EQ(Text("按钮3"), "||暂停");
}

TEST_F(CodeProbeTest, SearchAddressesOfTheEightSites) {
  platform::DeleteFile(folder.file("setup.ini"));
  const char* defaults[] = {"http://www.amazon.com",   "http://www.amazon.co.uk", "http://www.amazon.co.jp",
                            "http://www.amazon.de",    "http://www.amazon.fr",    "http://www.amazon.it",
                            "http://www.amazon.es",    "http://www.amazon.ca"};
  for (int site = 0; site < 8; ++site) {
    const std::string alias = site == 0 ? "fashion" : "aps";
    EXPECT_EQ(SiteSearchAddress(site, "6901234567908"),
              std::string(defaults[site]) + "/s/ref=nb_sb_noss?url=search-alias%3D" + alias +
                  "&field-keywords=6901234567908");
    platform::WriteIni(folder.file("setup.ini"), "2bCodeProbe", kSettingKeys[site], "http://site" + std::to_string(site));
    EXPECT_EQ(SiteSearchAddress(site, "036000291452"),
              "http://site" + std::to_string(site) + "/s/ref=nb_sb_noss?url=search-alias%3D" + alias +
                  "&field-keywords=036000291452");
  }
  // What else a code holds stays inside the query value.
  EXPECT_EQ(SiteSearchAddress(0, "6901234&x=1#"),
            "http://site0/s/ref=nb_sb_noss?url=search-alias%3Dfashion&field-keywords=6901234%26x%3D1%23");
}

TEST_F(CodeProbeTest, VerdictsOfSearchPages) {
  struct Case {
    std::string page;
    const char* verdict;
  };
  const Case cases[] = {
      {"", "  ×此码查询失败！"},
      {"<html>a-size-small a-link-normal a-text-normal</html>", "  ×此码查询失败！"},  // no "Amazon"
      {kNotUsedPage, "  √此码未被使用"},
      {kUsedPage, "  ×此码已被使用"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verdict);
    page = c.page;
    LookUp("6901234567908");
    EXPECT_EQ(Results(), std::vector<std::string>{std::string("6901234567908") + c.verdict});
  }
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/s/ref=nb_sb_noss?url=search-alias%3Dfashion&field-keywords=6901234567908");
  EXPECT_EQ(requests[0].body, "");

  // No server at all: a failed search.
  PointSitesAt("http://127.0.0.1:1");
  LookUp("036000291452");
  EXPECT_EQ(Results(), std::vector<std::string>{"036000291452  ×此码查询失败！"});
}

TEST_F(CodeProbeTest, AWrongCodeGetsItsVerdictUnsearchedAndTheLookupGoesOn) {
  struct Case {
    const char* list;
    std::vector<std::string> results;
    size_t requests;
  };
  const Case cases[] = {
      {"036000291452\r\n6901234567909\r\n6901234567908",
       {"036000291452  √此码未被使用", "6901234567909  ×此EAN条码错误，无法使用", "6901234567908  √此码未被使用"}, 2},
      {"036000291453\r\n6901234567908", {"036000291453  ×此UPC条码错误，无法使用", "6901234567908  √此码未被使用"}, 1},
      {"12345\r\n6901234567908", {"12345  ×未知条码，无法查询", "6901234567908  √此码未被使用"}, 1},
      {"6901234567908\r\n\r\n036000291452",
       {"6901234567908  √此码未被使用", "  ×未知条码，无法查询", "036000291452  √此码未被使用"}, 2},
      {"6901234567908\r\n036000291452\r\n", {"6901234567908  √此码未被使用", "036000291452  √此码未被使用"}, 2},
      {"6901234567908\r\n6901234567915\r\n6901234567923\r\n6901234567922\r\n036000291452\r\n012345678905",
       {"6901234567908  √此码未被使用", "6901234567915  √此码未被使用", "6901234567923  ×此EAN条码错误，无法使用",
        "6901234567922  √此码未被使用", "036000291452  √此码未被使用", "012345678905  √此码未被使用"},
       5},
      // Anything but digits makes the code wrong, even where it would count as a 0.
      {"69012345679中", {"69012345679中  ×此EAN条码错误，无法使用"}, 0},  // 13 bytes
      {"69O1234567908", {"69O1234567908  ×此EAN条码错误，无法使用"}, 0},  // letter O
      {"            ", {"              ×此UPC条码错误，无法使用"}, 0},    // twelve blanks
      {"+36000291452", {"+36000291452  ×此UPC条码错误，无法使用"}, 0},
      {"", {}, 0},
  };
  size_t requestsBefore = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::Readable(c.list));
    LookUpList(c.list);
    EXPECT_EQ(Results(), c.results);
    EXPECT_EQ(server.requests().size() - requestsBefore, c.requests);
    requestsBefore = server.requests().size();
    EXPECT_EQ(platform::ui::Find<QProgressBar>(window.get(), "进度条EX1")->value(), 0);
  }
  // The single lookup holds to the same rule.
  LookUp("69O1234567908");
  EXPECT_EQ(Results(), std::vector<std::string>{"69O1234567908  ×此EAN条码错误，无法使用"});
  EXPECT_EQ(server.requests().size(), requestsBefore);
}

TEST_F(CodeProbeTest, AVerdictLineShowsAtMost64CharactersOfItsCode) {
  const auto times = [](int count, const std::string& piece) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  };
  struct Case {
    const char* name;
    std::string code;
    std::string shown;
  };
  const Case cases[] = {
      {"64 characters", times(64, "1"), times(64, "1")},
      {"65 characters", times(65, "1"), times(64, "1") + "…"},
      {"double-byte characters count whole", "1" + times(70, "中"), "1" + times(63, "中") + "…"},
      {"a pasted line of a million and a half", times(1500000, "7"), times(64, "7") + "…"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LookUpList(c.code);
    EXPECT_EQ(Results(), std::vector<std::string>{c.shown + "  ×未知条码，无法查询"});
  }
}

// A line of digits pasted into the list, by the paste button or by the keys, shows unwrapped (so
// laying it out does not hold the window thread) and comes back whole.
TEST_F(CodeProbeTest, AGiantPastedLineLeavesTheWindowServed) {
  window->show();  // a hidden box lays nothing out
  const std::string line(200000, '7');
  platform::SetClipboardText(line);
  auto* list = platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_UPC列表");
  for (bool byKeys : {false, true}) {
    SCOPED_TRACE(byKeys ? "Ctrl+V" : "paste button");
    SetText("编辑框_UPC列表", "");
    if (byKeys) {
      QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
      QCoreApplication::sendEvent(list, &paste);
    } else {
      Click("按钮4");
    }
    EXPECT_TRUE(WaitUntil([&] { return Text("编辑框_UPC列表") == line; }));
    EXPECT_EQ(list->lineWrapMode(), QPlainTextEdit::NoWrap);
  }
}

TEST_F(CodeProbeTest, TheSecondSiteSearchesTheUkHost) {
  PointSitesAt("http://127.0.0.1:1");
  platform::WriteIni(folder.file("setup.ini"), "2bCodeProbe", "MarketplaceUkAddress", server.address());
  platform::ui::Find<QListWidget>(window.get(), "列表框EX2")->setCurrentRow(1);
  LookUp("036000291452");
  EXPECT_EQ(Results(), std::vector<std::string>{"036000291452  √此码未被使用"});
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].target, "/s/ref=nb_sb_noss?url=search-alias%3Daps&field-keywords=036000291452");
}

TEST_F(CodeProbeTest, NoSitePickedMeansNoRequest) {
  platform::ui::Find<QListWidget>(window.get(), "列表框EX2")->setCurrentRow(-1);
  LookUp("6901234567908");
  EXPECT_EQ(Results(), std::vector<std::string>{"6901234567908  ×此码查询失败！"});
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CodeProbeTest, LongBatchesAskFirst) {
  std::string list;
  for (int i = 0; i < 21; ++i) list += "6901234567908\r\n";
  SetText("编辑框_查询结果", "earlier");
  SetText("编辑框_UPC列表", list);
  answer = platform::BoxAnswer::No;
  Click("按钮5");
  Pump(100);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "您当前要批量查询21个条码，推荐您不要批量查询过多的条码，查询过多容易导致被屏蔽或限制访问，"
            "建议抽样进行检查即可。\r\n\r\n真的还要继续进行查询吗？");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  EXPECT_EQ(Text("编辑框_查询结果"), "earlier");
  EXPECT_TRUE(server.requests().empty());

  answer = platform::BoxAnswer::Yes;
  SetText("标签EX_查询状态", "");
  Click("按钮5");
  ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
  EXPECT_EQ(Results().size(), 21u);
  EXPECT_EQ(server.requests().size(), 21u);
}

class SlowAnswerTest : public CodeProbeTest {
 protected:
  void SetUp() override {
    CodeProbeTest::SetUp();
    // Half the page at once, the rest after a while; the lookup is caught in the middle.
    server.setStreamResponder([this](const testsupport::RawRequest&, testsupport::AnswerStream& stream) {
      const std::string answerBytes = LoopbackServer::Answer(kNotUsedPage);
      stream.send(answerBytes.substr(0, answerBytes.size() / 2));
      const bool stayed = stream.sleep(std::chrono::milliseconds(400));
      if (stayed) stream.send(answerBytes.substr(answerBytes.size() / 2));
      sent = stayed;
      answered = true;
    });
  }
  void StartSlowLookup() {
    SetText("编辑框_要查询的条码", "6901234567908");
    Click("按钮1");
    ASSERT_TRUE(WaitUntil([&] {
      return !server.requests().empty() &&
             Text("标签EX_查询状态") == "查询状态：正在连接服务器查询[6901234567908]相关信息...";
    }));
  }
  std::atomic<bool> answered{false};
  std::atomic<bool> sent{false};
};

TEST_F(SlowAnswerTest, PauseHoldsTheLookupInsideTheRequestUntilResumed) {
  StartSlowLookup();
  Click("按钮3");
  EXPECT_EQ(Text("按钮3"), ">继续");
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
  Pump(600);  // the whole page has arrived, but the lookup holds
  EXPECT_TRUE(Results().empty());
  EXPECT_FALSE(Idle());
  Click("按钮3");
  EXPECT_EQ(Text("按钮3"), "||暂停");
  ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
  EXPECT_EQ(Results(), std::vector<std::string>{"6901234567908  √此码未被使用"});
}

TEST_F(SlowAnswerTest, StopEndsTheLookupInsideTheRequest) {
  StartSlowLookup();
  Click("按钮2");
  EXPECT_TRUE(Idle());
  EXPECT_EQ(platform::ui::Find<QProgressBar>(window.get(), "进度条EX1")->value(), 0);
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
  Pump(300);
  EXPECT_TRUE(Results().empty());  // the stopped lookup writes nothing more
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(sent);  // the connection was dropped mid-answer

  // Idle again: a new lookup runs.
  server.setResponder([](const testsupport::RawRequest&) { return LoopbackServer::Answer(kUsedPage); });
  LookUp("6901234567908");
  EXPECT_EQ(Results(), std::vector<std::string>{"6901234567908  ×此码已被使用"});
}

TEST_F(SlowAnswerTest, StopWhilePausedEndsItAndKeepsTheResumeCaption) {
  StartSlowLookup();
  Click("按钮3");
  Click("按钮2");
  EXPECT_TRUE(Idle());
  EXPECT_EQ(Text("按钮3"), ">继续");
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }));
  Pump(200);
  EXPECT_TRUE(Results().empty());
}

TEST_F(SlowAnswerTest, ASecondLookupWhileBusyIsRefused) {
  StartSlowLookup();
  SetText("编辑框_要查询的条码", "036000291452");
  Click("按钮1");
  SetText("编辑框_UPC列表", "036000291452");
  Click("按钮5");
  const std::string busy = "当前正在查询中，无法查询，您可以点击 停止 按钮来终止当前查询。";
  EXPECT_EQ(Messages(), (std::vector<std::string>{busy, busy}));
  ASSERT_TRUE(WaitUntil([&] { return Idle(); }));
  EXPECT_EQ(Results(), std::vector<std::string>{"6901234567908  √此码未被使用"});
  EXPECT_EQ(server.requests().size(), 1u);
}

// The worker must not walk the window's control tree, which the window thread changes at any
// time; controls renamed after the window was made stand in for such a change.
TEST_F(CodeProbeTest, TheLookupWritesToTheControlsTheWindowWasMadeWith) {
  Control("编辑框_查询结果")->setObjectName(QStringLiteral("renamed results"));
  auto* progress = platform::ui::Find<QProgressBar>(window.get(), "进度条EX1");
  progress->setObjectName(QStringLiteral("renamed progress"));
  LookUpList("6901234567908\r\n036000291452");
  EXPECT_EQ(SplitCodeList(platform::ui::Text(platform::ui::Find(window.get(), "renamed results"))),
            (std::vector<std::string>{"6901234567908  √此码未被使用", "036000291452  √此码未被使用"}));
  EXPECT_EQ(progress->maximum(), 2);
  EXPECT_EQ(progress->value(), 0);
}
