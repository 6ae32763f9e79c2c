// The keyword harvester driven through its window against suggestion services on 127.0.0.1.
#include "platform/clipboard.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"
#include "plugins/termharvest/keywordtexts.h"
#include "plugins/termharvest/suggestions.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

using testsupport::LoopbackServer;
using testsupport::Pump;
using testsupport::StepWatch;
using testsupport::WaitUntil;

namespace {

std::string Repeated(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Positions in the source list, not the numbers shown in brackets: row 4 is the item "[7]美国亚马逊".
constexpr int kBaiduRow = 0;
constexpr int kAmazonUsRow = 4;
constexpr int kAmazonUkRow = 5;

// Both answers contain "phone case", so a harvest of the two sources has a repeat to drop.
const std::string kBaiduAnswer = R"(window.baidu.sug({q:"phone",p:false,s:["phone case","phone stand"]});)";
const std::string kAmazonUsAnswer = R"(["phone",["phone case","phone cover"],[{"nodes":[]},{}],[]])";

// Every service address points at the one server, so the request target tells the services apart.
// The closing & in "&mkt=1&" keeps a marketplace number that merely begins with 1 from matching.
// Any other service gets an empty body, which yields no suggestions.
std::string ServiceAnswer(const testsupport::RawRequest& request) {
  if (request.target.starts_with("/su?")) return LoopbackServer::Answer(kBaiduAnswer, "text/javascript; charset=gbk");
  if (request.target.find("&mkt=1&") != std::string::npos) {
    return LoopbackServer::Answer(kAmazonUsAnswer, "application/json;charset=utf-8");
  }
  return LoopbackServer::Answer("");
}

// Opens the real plugin window on a setup.ini whose service addresses all lead to the loopback
// server, so a harvest runs through the controls as a user would drive it.
class HarvesterTest : public testsupport::ProgramFolderTest {
 protected:
  // The addresses are written before the window is opened, so it finds them in place from its
  // first moment.
  void SetUp() override {
    HostFolder = folder.path();
    for (const char* key : {"BaiduSuggestAddress", "GoogleSuggestAddress", "TaobaoSuggestAddress", "YahooSuggestAddress",
                            "AmazonCnCompletionAddress", "AmazonUsCompletionAddress", "AmazonUkCompletionAddress",
                            "AmazonJpCompletionAddress", "AliExpressKeywordAddress", "AlibabaKeywordAddress",
                            "EbayUsAddress"}) {
      platform::WriteIni(folder.file("setup.ini"), "2TermHarvest", key, server.address());
    }
    OpenWindow();
  }
  // Closes the window while the server and the program folder still exist.
  void TearDown() override { window.reset(); }

  // Called a second time, it stands for a restart. The new window is created before reset()
  // deletes the old one, so both exist for a moment, and PluginWindow is set only after that.
  void OpenWindow() {
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
  }
  QWidget* Control(std::string_view name) { return platform::ui::Find(window.get(), name); }
  std::string Text(std::string_view name) { return platform::ui::Text(Control(name)); }
  void SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }
  void Click(std::string_view name) { platform::ui::Find<QAbstractButton>(window.get(), name)->click(); }
  QListWidget* Sources() { return platform::ui::Find<QListWidget>(window.get(), "选择列表框_关键词抓取_关键词来源"); }
  QListWidget* ResultList() { return platform::ui::Find<QListWidget>(window.get(), "列表框_关键词抓取_输出列表"); }
  QProgressBar* Progress() { return platform::ui::Find<QProgressBar>(window.get(), "进度条_关键词抓取_进度"); }
  std::vector<std::string> Results() {
    std::vector<std::string> texts;
    for (int row = 0; row < ResultList()->count(); ++row) texts.push_back(platform::ui::ItemText(ResultList(), row));
    return texts;
  }
  // Fills the list directly, for tests that need results but no harvest.
  void SetResults(const std::vector<std::string>& texts) {
    ResultList()->clear();
    for (const std::string& text : texts) platform::ui::AddItem(ResultList(), text);
  }
  // Clears every row first, so the ticks left by the window's defaults or an earlier call don't
  // matter. An empty list leaves no source ticked.
  void TickOnly(std::initializer_list<int> rows) {
    for (int row = 0; row < Sources()->count(); ++row) platform::ui::SetItemChecked(Sources(), row, false);
    for (int row : rows) platform::ui::SetItemChecked(Sources(), row, true);
  }
  // Runs one harvest to its end.
  void Harvest(std::string_view keyword) {
    SetText("编辑框_关键词抓取_关键词", keyword);
    Click("按钮开始");
    // Waits for both the button and the status label. A stopped harvest ends with the status
    // "状态：就绪。" instead, so it would not pass for a finished one. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(WaitUntil([&] { return Text("按钮开始") == "开始" && Text("标签_关键词抓取_抓取提示") == "当前：就绪"; }));
  }

  LoopbackServer server{ServiceAnswer};
  std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(HarvesterTest, OpensWithEverySourceButGoogleTicked) {
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "关键字推荐");
  EXPECT_EQ(Text("窗口EX1"), "关键字推荐");
  EXPECT_EQ(Text("编辑框_关键词抓取_关键词"), "");
  EXPECT_EQ(Text("按钮开始"), "开始");
  ASSERT_EQ(Sources()->count(), 15);
  // The bracketed numbers are the source numbers and follow neither the row order nor a gapless
  // count: 15 appears twice and 14 not at all.
  const char* items[] = {"[1]百度搜索", "[2]谷歌搜索", "[4]雅虎搜索", "[3]淘宝", "[7]美国亚马逊",
                         "[8]英国亚马逊", "[6]中国亚马逊", "[15]日本亚马逊", "[12]中文亚马逊分类",
                         "[13]英文亚马逊分类", "[15]日文亚马逊分类", "[9]速卖通", "[5]京东", "[11]Ebay",
                         "[10]阿里巴巴国际站"};
  for (int row = 0; row < 15; ++row) {
    EXPECT_EQ(platform::ui::ItemText(Sources(), row), items[row]);
    EXPECT_EQ(platform::ui::IsItemChecked(Sources(), row), row != 1) << row;
  }
}

TEST_F(HarvesterTest, TheKeywordComesBackAfterARestart) {
  // With no source ticked the harvest ends without needing an answer, yet it still has to store
  // the keyword. The ini file is read before the window is reopened, so the harvest itself must
  // have written it.
  TickOnly({});
  Harvest("手机 壳");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "关键词采集", "搜素关键字"), "手机 壳");
  OpenWindow();
  EXPECT_EQ(Text("编辑框_关键词抓取_关键词"), "手机 壳");
}

TEST_F(HarvesterTest, ListsTheFilteredSuggestionsOfEveryTickedSource) {
  TickOnly({kBaiduRow, kAmazonUsRow});
  // Leftovers in the output box and the list show that a new harvest clears both.
  SetText("编辑框_关键词抓取_输出亚马逊", "earlier");
  SetResults({"earlier"});
  Harvest("phone");
  // Repeats and the keyword itself are left out.
  EXPECT_EQ(Results(), (std::vector<std::string>{"phone case", "phone stand", "phone cover"}));
  // The count box receives the number of results. Baidu gives two, Amazon adds "phone cover", and
  // its "phone case" and the keyword drop out, which makes 3.
  EXPECT_EQ(Text("编辑框_随机数量"), "3");
  EXPECT_EQ(Text("编辑框_关键词抓取_输出亚马逊"), "");
  // The maximum is the number of ticked sources, and the value goes back to 0 once the harvest is
  // over.
  EXPECT_EQ(Progress()->maximum(), 2);
  EXPECT_EQ(Progress()->value(), 0);
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_TRUE(server.requests()[0].target.starts_with("/su?wd="));

  // The filter boxes apply to the next harvest.
  platform::ui::Find<QCheckBox>(window.get(), "选择框_关键词抓取_结果中去除关键字")->setChecked(true);
  Harvest("phone");
  // Removing "phone" from "phone case" leaves " case", which is listed trimmed as "case". The
  // ticked sources carry over from the first harvest.
  EXPECT_EQ(Results(), (std::vector<std::string>{"case", "stand", "cover"}));
}

// A service answering a hundred thousand suggestions, then joining them all: the window keeps
// answering the user throughout.
TEST_F(HarvesterTest, AHundredThousandSuggestionsLeaveTheWindowServed) {
  // Builds the expected list and the quoted JSON items in one pass: "kw0" goes in without a comma
  // in front, every later one with it.
  std::vector<std::string> keywords;
  std::string quoted;
  for (int n = 0; n < 100000; ++n) {
    keywords.push_back("kw" + std::to_string(n));
    quoted += (n ? ",\"" : "\"") + keywords.back() + "\"";
  }
  server.setResponder([answer = "[\"phone\",[" + quoted + "],[{\"nodes\":[]},{}],[]]"](const testsupport::RawRequest&) {
    return LoopbackServer::Answer(answer, "application/json;charset=utf-8");
  });
  window->show();  // a hidden list lays nothing out
  TickOnly({kAmazonUsRow});
  // The results go in by batches the window thread serves between, and are laid out in batches.
  StepWatch filling([this] { return ResultList()->count(); });
  Harvest("phone");
  // A count seen between empty and full shows that events were served while the list was filling.
  EXPECT_TRUE(filling.sawBetween(0, 100000));
  EXPECT_EQ(ResultList()->layoutMode(), QListView::Batched);
  EXPECT_TRUE(Results() == keywords);
  EXPECT_EQ(Text("编辑框_随机数量"), "100000");

  // Joined without a blank, the keywords make one line that offers no break: it shows unwrapped.
  Click("按钮3");
  Pump(50);
  EXPECT_EQ(platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框_关键词抓取_输出亚马逊")->lineWrapMode(),
            QPlainTextEdit::NoWrap);
  std::string joined;
  for (const std::string& keyword : keywords) joined += (joined.empty() ? "" : ",") + keyword;
  // The joined text is 788889 bytes long. EXPECT_TRUE reports a mismatch without printing both
  // strings.
  EXPECT_TRUE(Text("编辑框_关键词抓取_输出亚马逊") == joined);
  Click("按钮1");
  EXPECT_TRUE(platform::ClipboardText() == joined);
}

TEST_F(HarvesterTest, SelectAllTicksOrUnticksEverySource) {
  auto* all = platform::ui::Find<QCheckBox>(window.get(), "选择框3");
  // The first click has to tick the box, so it must start unticked although most sources start
  // ticked. The second click then has to clear every source again.
  for (bool ticked : {true, false}) {
    all->click();
    ASSERT_EQ(all->isChecked(), ticked);
    for (int row = 0; row < Sources()->count(); ++row) EXPECT_EQ(platform::ui::IsItemChecked(Sources(), row), ticked);
  }
}

TEST_F(HarvesterTest, InsertAllJoinsEveryResultAndCopiesIt) {
  SetResults({"a", "bb", "手机"});
  Click("按钮3");
  EXPECT_EQ(Text("编辑框_关键词抓取_输出亚马逊"), "a,bb,手机");
  // In GBK the letters and commas take one byte each and 手机 takes four: 1 + 1 + 2 + 1 + 4 = 9.
  EXPECT_EQ(Text("标签EX字数"), "字数：9");  // bytes
  // Joining leaves the list as it was, unlike the random pick, which moves results out of it.
  EXPECT_EQ(Results().size(), 3u);
  Click("按钮1");
  EXPECT_EQ(platform::ClipboardText(), "a,bb,手机");
}

TEST_F(HarvesterTest, RandomPickMovesTheChosenResultsOut) {
  struct Case {
    const char* count;
    size_t picked;
  };
  const std::vector<std::string> all = {"a", "b", "c", "d", "e"};
  // Asking for 9 of five results takes all five; 0 and a text that is no number take none.
  for (const Case& c : {Case{"2", 2}, Case{"9", 5}, Case{"0", 0}, Case{"x", 0}}) {
    SCOPED_TRACE(c.count);
    SetResults(all);
    SetText("编辑框_随机数量", c.count);
    Click("按钮2");
    const std::string joined = Text("编辑框_关键词抓取_输出亚马逊");
    std::vector<std::string> picks;
    // Splits at the commas. For "b,d" the first comma is at 1, the second search finds none and
    // min() gives the size 3, so "d" is cut and from becomes 4, past the end. The check for an
    // empty text keeps it from counting as one empty pick.
    for (size_t from = 0; !joined.empty() && from <= joined.size();) {
      const size_t comma = std::min(joined.find(',', from), joined.size());
      picks.push_back(joined.substr(from, comma - from));
      from = comma + 1;
    }
    EXPECT_EQ(picks.size(), c.picked);
    EXPECT_EQ(Text("标签EX字数"), "字数：" + std::to_string(joined.size()));
    // The picks are random, so the test checks what stayed and what was taken together: sorted,
    // the two must give the starting list again, with nothing lost or doubled.
    std::vector<std::string> together = Results();
    EXPECT_EQ(together.size(), all.size() - c.picked);
    together.insert(together.end(), picks.begin(), picks.end());
    std::sort(together.begin(), together.end());
    EXPECT_EQ(together, all);  // each result either stays or is picked once
  }
}

TEST(HarvestFilters, WhatTheHarvesterLists) {
  struct Case {
    const char* name;
    TextArray suggestions;
    // Initialised in order as the keyword, the letters-only flag and the remove-keyword flag.
    HarvestFilter filter;
    TextArray listed;
  };
  // The cases also fix the order of the steps. "  a  b  " passes the limit of two blanks because
  // it is trimmed before they are counted. "phone x" is dropped because the "x" left after
  // removing the keyword is one byte, below the minimum of two. The upper limit includes 500
  // itself: 125 times 手机 is 125 * 4 = 500 bytes and stays, while one more character makes 502 and
  // is dropped.
  const Case cases[] = {
      {"the keyword and repeats are dropped, the rest trimmed", {"phone", "Phone", "phone case", "phone case", " a b "},
       {"phone"}, {"Phone", "phone case", "a b"}},
      {"markup of score 3 is dropped, of score 2 kept", {"a<b>/c", "x</b", "a/b", "a/b\\c"}, {"phone"},
       {"a/b", "a/b\\c"}},
      {"one byte is too short, one GBK character is not", {"x", " y ", "中", "ab"}, {"phone"}, {"中", "ab"}},
      {"more than two blanks is dropped", {"a b c d", "a   b", "a b c", "  a  b  "}, {"phone"}, {"a b c", "a  b"}},
      {"letters only, double-byte characters taken whole", {"phone 手机壳 case", "発送 fast", "手机"},
       {"phone", true}, {"phone  case", "fast"}},
      {"keyword removed, letter case respected", {"phone case", "Phone case", "phone x", "phonephone"},
       {"phone", false, true}, {"case", "Phone case"}},
      {"more than 500 bytes is no keyword", {std::string(500, 'a'), std::string(501, 'b'), std::string(100000, 'c')},
       {"phone"}, {std::string(500, 'a')}},
      {"bytes count, not characters", {Repeated("手机", 125), Repeated("手机", 125) + "壳"}, {"phone"},
       {Repeated("手机", 125)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HarvestedKeywords(c.suggestions, c.filter), c.listed);
  }
}

// The function tells whether the score reaches the threshold, not the score itself. "a/b" has one
// mark, so it is markup at threshold 1 and not at 2.
TEST(HarvestFilters, MarkupScoreCountsMarksAgainstTheThreshold) {
  struct Case {
    const char* text;
    int threshold;
    bool markup;
  };
  const Case cases[] = {
      {"phone case", 1, false}, {"a/b", 1, true},           {"a/b", 2, false},
      {"a/b$", 2, true},        {"<BODY>", 3, true},        {"<BODY>", 4, false},  // <body>, <, >
      {"x\\ny", 2, true},       {R"({"a":"b"})", 4, true},  {"a|b", 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkupScore(c.text, c.threshold), c.markup) << c.text << " " << c.threshold;
  }
  EXPECT_TRUE(MarkupScore("a/b|c"));  // the default threshold is 2
}

TEST(HarvestFilters, KeepLettersKeepsTheClass) {
  struct Case {
    const char* text;
    int letterClass;
    const char* kept;
  };
  // Blanks survive in each class, so "Phone 手机 Case-2" keeps the blanks on both sides of the
  // removed characters and comes out with two in a row. Digits and the hyphen go.
  const Case cases[] = {
      {"Phone 手机 Case-2", kLettersAndBlank, "Phone  Case"},
      {"Phone 手机 Case-2", kLowerLettersAndBlank, "hone  ase"},
      {"Phone 手机 Case-2", kUpperLettersAndBlank, "P  C"},
      {"発癢k", kLettersAndBlank, "k"},  // their second bytes are the codes of k and W
      {"123", kLettersAndBlank, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepLetters(c.text, c.letterClass), c.kept) << testsupport::Readable(c.text) << " " << c.letterClass;
  }
}

namespace {

// The Amazon service answers half its page, then waits; a harvest is caught in the middle.
class SlowAnswerTest : public HarvesterTest {
 protected:
  // The base fixture opens the window first; only then is the ordinary responder replaced by the
  // slow one.
  void SetUp() override {
    HarvesterTest::SetUp();
    server.setStreamResponder([this](const testsupport::RawRequest&, testsupport::AnswerStream& stream) {
      const std::string bytes = LoopbackServer::Answer(kAmazonUsAnswer, "application/json;charset=utf-8");
      stream.send(bytes.substr(0, bytes.size() / 2));
      // sent becomes true only if the full 5 seconds pass and the second half then goes out.
      // answered is set either way, so a test can tell that the responder has ended from how it
      // ended.
      sent = stream.sleep(std::chrono::seconds(5)) && stream.send(bytes.substr(bytes.size() / 2));
      answered = true;
    });
  }
  // Atomic because the responder sets them while the test is polling.
  std::atomic<bool> answered{false};
  std::atomic<bool> sent{false};
};

}  // namespace

TEST_F(SlowAnswerTest, StopEndsTheHarvestInsideTheRequest) {
  // The second source is there to show that a stop also skips what was still to come.
  TickOnly({kAmazonUsRow, kAmazonUkRow});
  // A finished harvest overwrites this box with its result count, so a 7 that stays shows that the
  // stopped one did not.
  SetText("编辑框_随机数量", "7");
  SetText("编辑框_关键词抓取_关键词", "phone");
  Click("按钮开始");
  EXPECT_EQ(Text("按钮开始"), "停止");
  // Waiting for the request and the status text makes sure the stop falls inside the Amazon US
  // request, not before it.
  ASSERT_TRUE(WaitUntil([&] {
    return !server.requests().empty() && Text("标签_关键词抓取_抓取提示") == "当前：正在从美国亚马逊获取关键词";
  }));
  Click("按钮开始");
  EXPECT_EQ(Text("按钮开始"), "开始");
  EXPECT_EQ(Text("标签_关键词抓取_抓取提示"), "状态：就绪。");
  EXPECT_EQ(Progress()->value(), 0);
  // The connection is dropped at once, long before the answer would have come.
  ASSERT_TRUE(WaitUntil([&] { return answered.load(); }, 2000));
  // The wait above ends within 2 seconds, well under the 5 the responder would sleep, so the sleep
  // must have been cut short.
  EXPECT_FALSE(sent);
  // Gives a late result or status update the chance to arrive before the checks that nothing
  // changed.
  Pump(300);
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(Text("编辑框_随机数量"), "7");
  EXPECT_EQ(Text("标签_关键词抓取_抓取提示"), "状态：就绪。");
  EXPECT_EQ(server.requests().size(), 1u);  // the next source was never asked

  // Idle again: a new harvest runs to its end.
  server.setResponder(ServiceAnswer);
  TickOnly({kAmazonUsRow});
  Harvest("phone");
  EXPECT_EQ(Results(), (std::vector<std::string>{"phone case", "phone cover"}));
}
