// The calculator driven through its window against a rate service on 127.0.0.1.
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "tests/ratedesk/rateservice_fixture.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using testsupport::Pump;
using testsupport::Readable;
using testsupport::WaitUntil;

namespace {

// Rows of the lists for the fixture's codes AUD CNY IDR JPY RUB USD.
constexpr int kCommonRow = 0;   // 常见货币
constexpr int kAudRow = 1;
constexpr int kCnyRow = 2;
constexpr int kUsdRow = 4;
constexpr int kHeaderIRow = 7;  // I
constexpr int kIdrRow = 8;
const std::vector<std::string> kItems = {"常见货币", "澳元(AUD)", "人民币(CNY)", "日元(JPY)", "美元(USD)",
                                         "A",        "C",         "I",           "印度尼西亚卢比(盾)(IDR)",
                                         "J",        "R",         "俄罗斯卢布(RUB)", "U"};

// Each test makes its own window, by Open() or by hand. The window belongs to the fixture and
// PluginWindow is only pointed at it, so both have to be set together.
class RateWindowTest : public RateServiceTest {
 protected:
  void SetUp() override {
    RateServiceTest::SetUp();
    // Messages() is compared with whole lists, so boxes left over from an earlier test would break
    // the counts.
    platform::ClearShownMessageBoxes();
    platform::SetMessageBoxScript([](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
  }
  void TearDown() override {
    // The window goes first, while the script still answers for a box shown during its
    // destruction.
    window.reset();
    platform::SetMessageBoxScript(nullptr);
  }

  // Opens the window and waits for the lists.
  void Open() {
    // On a second Open() in one test the new window is made before reset() deletes the old one.
    // Whatever it is to read at creation must be stored by then.
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(WaitUntil([&] { return FromList()->count() > 0; }));
  }
  QWidget* Control(std::string_view name) { return platform::ui::Find(window.get(), name); }
  std::string Text(std::string_view name) { return platform::ui::Text(Control(name)); }
  void SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }
  QListWidget* FromList() { return platform::ui::Find<QListWidget>(window.get(), "列表框1"); }
  QListWidget* ToList() { return platform::ui::Find<QListWidget>(window.get(), "列表框2"); }
  QCheckBox* Box(std::string_view name) { return platform::ui::Find<QCheckBox>(window.get(), name); }
  std::string Setting(std::string_view key) {
    return platform::ReadIni(folder.file("setup.ini"), "汇率计算器", key, "(missing)");
  }
  // The window takes up these values when it is made, so tests write them before Open().
  void WriteSetting(std::string_view key, std::string_view value) {
    platform::WriteIni(folder.file("setup.ini"), "汇率计算器", key, value);
  }
  void Click() { platform::ui::Find<QAbstractButton>(window.get(), "按钮EX1")->click(); }
  // Counts every request except those for the type list, each true comparison adding 1. The server
  // records a request before it runs the responder, so a conversion whose answer is held back is
  // counted already.
  size_t Conversions() {
    size_t count = 0;
    for (const auto& request : server.requests()) count += request.target != "/apistore/currencyservice/type";
    return count;
  }
  // Converts the amount from one row to another and waits for the result.
  void Convert(std::string_view amount, int from, int to) {
    FromList()->setCurrentRow(from);
    ToList()->setCurrentRow(to);
    SetText("编辑框_运算", amount);
    Click();
    // Click() puts the waiting text in place before it returns, so any other text means the
    // conversion has ended, in a rate or in a failure. If the click started nothing, the wait ends
    // at once with the earlier text still there.
    ASSERT_TRUE(WaitUntil([&] { return Text("编辑框_结果") != "正在联网计算..."; }));
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  // Item views take mouse input through their viewport, so the events go there, in viewport
  // coordinates. The release carries NoButton as its state because Qt gives the buttons held after
  // the event.
  void PressOnItem(QListWidget* list, int row) {
    QWidget* viewport = list->viewport();
    const QPoint at = list->visualItemRect(list->item(row)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(viewport, &event);
    }
  }

  std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(RateWindowTest, OpensWithBothListsAndTheDefaults) {
  Open();
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "汇率换算");
  for (QListWidget* list : {FromList(), ToList()}) {
    std::vector<std::string> items;
    for (int row = 0; row < list->count(); ++row) items.push_back(Readable(platform::ui::ItemText(list, row)));
    std::vector<std::string> expected;
    for (const std::string& item : kItems) expected.push_back(Readable(item));
    EXPECT_EQ(items, expected);
  }
  // Entries 3 and 11, counted from 1.
  EXPECT_EQ(FromList()->currentRow(), 2);
  // In this short list entry 11 is the header "R", not a currency, so the tests that convert pick
  // their rows themselves.
  EXPECT_EQ(ToList()->currentRow(), 10);
  // The decimal places are written when missing, the auto-clear box stays off.
  EXPECT_EQ(Text("编辑框3"), "2");
  EXPECT_EQ(Setting("保留位数"), "2");
  EXPECT_FALSE(Box("选择框1")->isChecked());
  EXPECT_FALSE(Box("选择框2")->isChecked());
  EXPECT_TRUE(Control("标签1")->isHidden());
  EXPECT_TRUE(platform::ui::Find<QLineEdit>(window.get(), "编辑框_结果")->isReadOnly());
}

// Entry n selects row n - 1 and a fraction is cut off: "2.9" becomes entry 2, row 1. With 13 rows,
// "13" is the last valid entry; "14", "99" and the negative numbers select nothing, which the list
// reports as -1.
TEST_F(RateWindowTest, StoredSettingsAtStart) {
  struct Case {
    const char* from;
    const char* to;
    int fromRow, toRow;
  };
  // Stored entries count from 1; 0 or no number takes the defaults 3 and 11.
  const Case cases[] = {{"0", "0", 2, 10},  {"abc", "", 2, 10},   {"5", "2.9", 4, 1},
                        {"1", "13", 0, 12}, {"14", "99", -1, -1}, {"-2", "-1", -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " / " + c.to);
    // The two keys differ by one character: 兑换的币种 belongs to the list converted from, 兑换币种 to the
    // list converted to.
    WriteSetting("兑换的币种", c.from);
    WriteSetting("兑换币种", c.to);
    WriteSetting("是否自动清空", "1");
    WriteSetting("保留位数", "4");
    Open();
    EXPECT_EQ(FromList()->currentRow(), c.fromRow);
    EXPECT_EQ(ToList()->currentRow(), c.toRow);
    EXPECT_TRUE(Box("选择框1")->isChecked());
    EXPECT_EQ(Text("编辑框3"), "4");
  }
}

TEST_F(RateWindowTest, ConvertsInFiguresAndInWords) {
  Open();
  Convert("100", kCnyRow, kUsdRow);
  EXPECT_EQ(Readable(Text("标签_原货币")), Readable("100.00 人民币 可以兑换 ："));
  EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("1,234.50 美元"));
  EXPECT_FALSE(Control("标签1")->isHidden());
  EXPECT_EQ(Readable(Text("标签1")), Readable("当前汇率更新日期：2026-12-31 09:30:00"));
  EXPECT_EQ(Text("编辑框_运算"), "100");
  // Rows are stored counted from 1: row 2 as "3", row 4 as "5".
  EXPECT_EQ(Setting("兑换的币种"), "3");
  EXPECT_EQ(Setting("兑换币种"), "5");
  ASSERT_EQ(Conversions(), 1u);
  // The service gets the amount as typed, "100", not the "100.00" of the label.
  EXPECT_EQ(server.requests().back().target,
            "/apistore/currencyservice/currency?fromCurrency=CNY&toCurrency=USD&amount=100");

  SetText("编辑框3", "0");
  // Changing the text is enough to store the setting; no conversion comes between.
  EXPECT_EQ(Setting("保留位数"), "0");
  // With no decimal places a half rounds up: 99.5 is shown as 100.
  Convert("99.5", kAudRow, kCnyRow);
  EXPECT_EQ(Readable(Text("标签_原货币")), Readable("100 澳元 可以兑换 ："));
  EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("1,235 人民币"));

  // 选择框2 turns the amounts into words, 选择框1 empties the amount after a conversion. The decimal
  // places are still 0 here, yet the words keep the 五角, so that setting does not apply to them.
  // The label still names 一百元整 although its source has been cleared.
  Box("选择框2")->setChecked(true);
  Box("选择框1")->setChecked(true);
  Convert("100", kCnyRow, kUsdRow);
  EXPECT_EQ(Readable(Text("标签_原货币")), Readable("一百元整 人民币 可以兑换 ："));
  EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("一千二百三十四元五角 美元"));
  EXPECT_EQ(Text("编辑框_运算"), "");  // cleared after converting
}

TEST_F(RateWindowTest, TheNameAndCodeOfANameWithParentheses) {
  Open();
  // The item reads 印度尼西亚卢比(盾)(IDR). The name ends at the first parenthesis and the code comes from
  // the last pair, so 盾 may appear in neither the label nor the request.
  Convert("1", kIdrRow, kCnyRow);
  EXPECT_EQ(Readable(Text("标签_原货币")), Readable("1.00 印度尼西亚卢比 可以兑换 ："));
  EXPECT_EQ(server.requests().back().target,
            "/apistore/currencyservice/currency?fromCurrency=IDR&toCurrency=CNY&amount=1");
}

TEST_F(RateWindowTest, EnterConvertsAndAnEmptyAmountDoesNothing) {
  Open();
  FromList()->setCurrentRow(kCnyRow);
  ToList()->setCurrentRow(kUsdRow);
  // A marker text: if it is still there afterwards, the empty amount did not even start the
  // waiting text.
  SetText("编辑框_结果", "earlier");
  auto* amount = platform::ui::Find<QLineEdit>(window.get(), "编辑框_运算");
  auto pressEnter = [amount] {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(amount, &press);
  };
  pressEnter();
  Click();
  // Gives a request sent by mistake time to reach the server before the count is checked.
  Pump(100);
  EXPECT_EQ(Text("编辑框_结果"), "earlier");
  EXPECT_EQ(Conversions(), 0u);
  EXPECT_TRUE(Messages().empty());

  amount->setText(QStringLiteral("100"));
  pressEnter();
  ASSERT_TRUE(WaitUntil([&] { return Readable(Text("编辑框_结果")) == Readable("1,234.50 美元"); }));
  EXPECT_EQ(Conversions(), 1u);
}

TEST_F(RateWindowTest, AHeaderOrNothingPickedAsksForACurrency) {
  Open();
  SetText("编辑框_运算", "100");
  SetText("编辑框_结果", "earlier");
  // The common header, a letter header and no selection at all. The source is a real currency in
  // each round, so the target alone brings up the message.
  for (int row : {kCommonRow, kHeaderIRow, -1}) {
    SCOPED_TRACE(row);
    platform::ClearShownMessageBoxes();
    FromList()->setCurrentRow(kCnyRow);
    ToList()->setCurrentRow(row);
    Click();
    // Read without serving events first: the box has to come up within the click itself.
    ASSERT_EQ(Messages(), std::vector<std::string>{"请选择要兑换的货币"});
    EXPECT_EQ(platform::ShownMessageBoxes()[0].title, "信息：");
    EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
    EXPECT_EQ(platform::ShownMessageBoxes()[0].owner, window.get());
  }
  EXPECT_EQ(Text("编辑框_结果"), "earlier");
  EXPECT_EQ(Conversions(), 0u);
}

TEST_F(RateWindowTest, ClicksSelectCurrenciesAndTheCommonHeaderButNoLetter) {
  Open();
  window->show();
  PressOnItem(FromList(), kIdrRow);
  EXPECT_EQ(FromList()->currentRow(), kIdrRow);
  // Picking a row stores it at once, without a conversion: row 8 as "9".
  EXPECT_EQ(Setting("兑换的币种"), "9");
  PressOnItem(FromList(), kHeaderIRow);
  // A click on a letter leaves the earlier choice in place.
  EXPECT_EQ(FromList()->currentRow(), kIdrRow);
  PressOnItem(ToList(), kCommonRow);
  // The common header can be picked and is stored as "1", though converting with it only brings up
  // the message.
  EXPECT_EQ(ToList()->currentRow(), kCommonRow);
  EXPECT_EQ(Setting("兑换币种"), "1");

  // The next window opens on the same entries.
  Open();
  EXPECT_EQ(FromList()->currentRow(), kIdrRow);
  EXPECT_EQ(ToList()->currentRow(), kCommonRow);
}

// A new user's first conversion: with every common currency listed alphabetically, the default
// entries 3 and 11 are 人民币 and 美元.
TEST_F(RateWindowTest, AFreshWindowConvertsYuanToDollars) {
  // The answers must be set before Open(), which loads the list. 美元 closes the common block on row
  // 10, so ten of these twelve codes are common; the others, 俄罗斯卢布 among them, stand under their
  // letters.
  SetAnswers(TypeAnswer(R"("AUD","CNY","EUR","GBP","HKD","JPY","KRW","MOP","RUB","THB","TWD","USD")"),
             conversionAnswer);
  Open();
  EXPECT_EQ(Readable(Text("列表框1")), Readable("人民币(CNY)"));
  EXPECT_EQ(Readable(Text("列表框2")), Readable("美元(USD)"));
  SetText("编辑框_运算", "100");
  Click();
  // Checked before the wait, so a default row that is no currency fails here instead of after the
  // whole timeout.
  ASSERT_TRUE(Messages().empty());
  ASSERT_TRUE(WaitUntil([&] { return Readable(Text("编辑框_结果")) == Readable("1,234.50 美元"); }));
  EXPECT_EQ(server.requests().back().target,
            "/apistore/currencyservice/currency?fromCurrency=CNY&toCurrency=USD&amount=100");
  EXPECT_EQ(Setting("兑换的币种"), "3");
  EXPECT_EQ(Setting("兑换币种"), "11");
}

// A hostile type list: 30,000 codes, a third of them repeats, the others each under a header of
// its own. The lists fill by batches the window thread serves between, and a repeat is listed
// once.
TEST_F(RateWindowTest, AHugeTypeListKeepsTheWindowServed) {
  // The codes run B0, A1, USD, B2, A3, USD and so on. The letter changes with each unknown code,
  // so each brings a new header and no row of its own: 10,000 with A, 10,000 with B, and 10,000
  // times USD.
  std::string codes = R"("B0")";
  for (int i = 1; i < 20000; ++i) {
    codes += ",\"" + std::string(i % 2 ? "A" : "B") + std::to_string(i) + "\"";
    if (i % 2) codes += R"(,"USD")";
  }
  SetAnswers(TypeAnswer(codes), conversionAnswer);
  // Open() would serve events until rows exist, and the first batches would pass before the
  // listeners below are connected.
  window.reset(CreatePluginWindow());
  PluginWindow = window.get();
  window->show();
  int largestInsertion = 0;
  for (QListWidget* list : {FromList(), ToList()})
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
      largestInsertion = std::max(largestInsertion, last - first + 1);
    });
  // The watch's timer fires only while events are served. A count strictly between 0 and 20003
  // therefore shows that the loop had turns during the filling.
  testsupport::StepWatch filling([&] { return FromList()->count(); });
  // The default row of the second list serves as the sign that both lists are complete; the full
  // counts are expected right after it.
  ASSERT_TRUE(WaitUntil([&] { return ToList()->currentRow() >= 0; }, 30000));
  EXPECT_TRUE(filling.sawBetween(0, 20003));
  // At this limit each list of 20,003 rows takes at least 21 insertions.
  EXPECT_LE(largestInsertion, 1000);
  // 常见货币, 美元(USD), then a header for each of the 20,000 unknown codes and one "U".
  for (QListWidget* list : {FromList(), ToList()}) {
    EXPECT_TRUE(list->uniformItemSizes());  // laid out without measuring each row
    ASSERT_EQ(list->count(), 20003);
    int dollars = 0;
    for (int row = 0; row < list->count(); ++row) dollars += platform::ui::ItemText(list, row) == "美元(USD)";
    EXPECT_EQ(dollars, 1);
    // The rows begin 常见货币, 美元(USD), "B" for B0, "A" for A1, then "U" for the first USD. Later USD
    // codes add neither a currency nor a second "U".
    EXPECT_EQ(platform::ui::ItemText(list, 4), "U");
  }
  EXPECT_EQ(FromList()->currentRow(), 2);
  EXPECT_EQ(ToList()->currentRow(), 10);
}

TEST_F(RateWindowTest, AConversionWithoutARateSaysSoAndShowsNoAmount) {
  const struct {
    const char* what;
    std::string answer;  // empty: the service is gone
  } cases[] = {
      {"service down", ""},
      {"busy page", "<html>busy</html>"},
      {"refused key", R"({"errNum":300202,"errMsg":"Missing apikey"})"},
      {"no figure", ConversionAnswer("null")},
  };
  Open();
  Convert("100", kCnyRow, kUsdRow);  // a rate time on show from an earlier conversion
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.answer.empty()) PointServiceAt("http://127.0.0.1:1");
    else SetAnswers(typeAnswer, c.answer);
    // Another source currency than in the conversion before the loop, so the label's expected text
    // cannot be left over from that one.
    Convert("100", kIdrRow, kUsdRow);
    EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("获取汇率失败，请稍后再试"));
    EXPECT_EQ(Readable(Text("标签_原货币")), Readable("100.00 印度尼西亚卢比 可以兑换 ："));
    EXPECT_TRUE(Control("标签1")->isHidden());
    // Back to the live server, or the answer set for the next case would never be asked for.
    PointServiceAt(server.address());
  }
  // A rate that makes nothing of the amount is still a rate.
  SetAnswers(typeAnswer, ConversionAnswer("0"));
  Convert("0", kCnyRow, kUsdRow);
  EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("0.00 美元"));
  EXPECT_FALSE(Control("标签1")->isHidden());
}

TEST_F(RateWindowTest, WithoutTheServiceTheListsHoldOnlyTheCommonHeader) {
  PointServiceAt("http://127.0.0.1:1");
  Open();
  // The header is there even without a type list, which also lets the wait in Open() end. The
  // default entries 3 and 11 lie beyond this single row.
  EXPECT_EQ(FromList()->count(), 1);
  EXPECT_EQ(ToList()->count(), 1);
  SetText("编辑框_运算", "100");
  Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{"请选择要兑换的货币"});
}

// The worker must not walk the window's control tree, which the window thread changes at any
// time; controls renamed after the window was made stand in for such a change.
TEST_F(RateWindowTest, ResultsGoToTheControlsTheWindowWasMadeWith) {
  window.reset(CreatePluginWindow());
  PluginWindow = window.get();
  // The pointer is taken before the rename, since FromList() searches by name. Open() cannot be
  // used here either: it waits through FromList(), and the rename has to come before the loader
  // delivers.
  QListWidget* from = FromList();
  from->setObjectName(QStringLiteral("renamed list"));
  ASSERT_TRUE(WaitUntil([&] { return from->count() > 0; }));
  from->setCurrentRow(kCnyRow);
  ToList()->setCurrentRow(kUsdRow);
  QWidget* result = Control("编辑框_结果");
  // Renamed before the click, so the conversion's result is covered as well as the list.
  result->setObjectName(QStringLiteral("renamed result"));
  SetText("编辑框_运算", "100");
  Click();
  ASSERT_TRUE(WaitUntil([&] { return Readable(platform::ui::Text(result)) == Readable("1,234.50 美元"); }));
}

// Holds back the server's answers until a flag is set. The type list is released from the start so
// that Open() works; a test that wants the loader to hang clears releaseTypes before it makes the
// window.
class SlowRateWindowTest : public RateWindowTest {
 protected:
  void SetUp() override {
    RateWindowTest::SetUp();
    // The conversion answer comes only when the test lets it go.
    server.setStreamResponder([this](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
      const bool types = request.target == "/apistore/currencyservice/type";
      // sleep() turns false when the client hangs up or the server stops, so a request that is
      // never released still ends and its server thread can be joined.
      while (!(types ? releaseTypes : release) && stream.sleep(std::chrono::milliseconds(20))) {}
      stream.send(Answer(request));
    });
  }
  // Atomic because the test thread sets the flags while the server's threads read them.
  std::atomic<bool> release{false};
  std::atomic<bool> releaseTypes{true};
};

TEST_F(SlowRateWindowTest, TheResultWaitsForTheAnswerAndASecondClickIsIgnored) {
  Open();
  FromList()->setCurrentRow(kCnyRow);
  ToList()->setCurrentRow(kUsdRow);
  SetText("编辑框_运算", "100");
  Click();
  EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("正在联网计算..."));
  EXPECT_TRUE(Control("标签1")->isHidden());
  // The first request must have reached the server before the second click, so that the click
  // truly falls into a running conversion.
  ASSERT_TRUE(WaitUntil([&] { return Conversions() == 1; }));
  SetText("编辑框_运算", "200");
  Click();
  Pump(200);
  EXPECT_EQ(Readable(Text("编辑框_结果")), Readable("正在联网计算..."));
  EXPECT_EQ(Conversions(), 1u);

  release = true;
  ASSERT_TRUE(WaitUntil([&] { return Readable(Text("编辑框_结果")) == Readable("1,234.50 美元"); }));
  // The label shows 100, the amount at the time of the click, although the box holds 200 by now.
  EXPECT_EQ(Readable(Text("标签_原货币")), Readable("100.00 人民币 可以兑换 ："));
  EXPECT_FALSE(Control("标签1")->isHidden());
  Pump(200);
  // The ignored click was not queued: nothing follows once the first conversion is done.
  EXPECT_EQ(Conversions(), 1u);

  // Done: the next click converts again.
  Click();
  ASSERT_TRUE(WaitUntil([&] { return Conversions() == 2; }));
  ASSERT_TRUE(WaitUntil([&] { return Readable(Text("标签_原货币")) == Readable("200.00 人民币 可以兑换 ："); }));
}

TEST_F(SlowRateWindowTest, ClosingTheWindowEndsARunningConversion) {
  Open();
  FromList()->setCurrentRow(kCnyRow);
  ToList()->setCurrentRow(kUsdRow);
  SetText("编辑框_运算", "100");
  Click();
  ASSERT_TRUE(WaitUntil([&] { return Conversions() == 1; }));
  // The release flag is never set here, so a window that waited for the answer would hang the
  // test.
  window.reset();  // returns once the request has been dropped
  // Lets anything still posted for the destroyed window come up while the test is running.
  Pump(100);
}

TEST_F(SlowRateWindowTest, ClosingTheWindowWhileTheListsLoadEndsTheLoader) {
  // Must come before the window is made, which starts the loader.
  releaseTypes = false;
  window.reset(CreatePluginWindow());
  PluginWindow = window.get();
  ASSERT_TRUE(WaitUntil([&] { return !server.requests().empty(); }));
  window.reset();  // returns once the request has been dropped
  Pump(100);
  // The dropped request is not tried again.
  EXPECT_EQ(server.requests().size(), 1u);
}
