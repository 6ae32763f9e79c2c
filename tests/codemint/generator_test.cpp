// The code generator's window driven as a user drives it, against rule files on 127.0.0.1.
#include "platform/ui/timer.h"
#include "plugins/barcode/checkdigits.h"
#include "plugins/barcode/drawing.h"
#include "plugins/codemint/codesequence.h"
#include "tests/codemint/generator_fixture.h"
#include "tests/support/bad_files.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include <regex>

namespace codemint_test {
namespace {

std::string Ean(const std::string& body) { return body + std::to_string(Ean13CheckDigit(body)); }

// The counter a run starts with after the product box's number.
std::string FirstCounter(const std::string& product) {
  char text[8];
  std::snprintf(text, sizeof text, "%05d", (std::stoi(product) + 1) % 100000);
  return text;
}

bool AllValid(const std::vector<std::string>& codes, size_t length) {
  for (const std::string& code : codes) {
    if (!IsDigitText(code, length)) return false;
    const std::string body = code.substr(0, length - 1);
    if ((length == 13 ? Ean13CheckDigit(body) : UpcACheckDigit(body)) != code.back() - '0') return false;
  }
  return true;
}

bool IsRunStatus(const std::string& status, size_t count) {
  return std::regex_match(status, std::regex("生成" + std::to_string(count) + "条共耗时：[0-9]+(\\.[0-9]+)?s"));
}

}  // namespace

TEST_F(GeneratorTest, TheOverlayShowsUntilTheRulesHaveLoaded) {
  platform::WriteIni(folder.file("setup.ini"), "EAN", "累计生成", "12345");
  platform::WriteIni(folder.file("setup.ini"), "UPC", "累计生成", "7");
  window.reset(CreatePluginWindow());
  EXPECT_EQ(window->size(), QSize(866, 589));
  EXPECT_EQ(platform::FromQString(window->windowTitle()), "UPC条码生成器");
  EXPECT_EQ(Control("外形框EX3")->geometry(), QRect(24, 72, 832, 456));
  EXPECT_FALSE(Control("外形框EXEAN")->isHidden());
  EXPECT_TRUE(Control("外形框EXUPC")->isHidden());
  ASSERT_TRUE(WaitUntil([&] { return !Control("外形框EX3")->isHidden(); }));
  for (const char* name : {"选择列表框1", "选择框1", "画板_条形码"}) EXPECT_TRUE(Control(name)->isHidden());
  EXPECT_TRUE(Entries("组合框_EAN_国家代码").empty());
  EXPECT_TRUE(Entries("组合框_UPC_旗码").empty());
  EXPECT_NE(Text("标签EX5").find("127.0.0.1"), std::string::npos);  // names the site it connects to

  ASSERT_TRUE(WaitUntil([&] { return RulesLoaded(); }));
  EXPECT_TRUE(Control("外形框EX3")->isHidden());
  for (const char* name : {"选择框1", "画板_条形码"}) EXPECT_FALSE(Control(name)->isHidden());
  EXPECT_EQ(Entries("组合框_EAN_国家代码"), (std::vector<std::string>{"中国", "中国香港", "日本"}));
  EXPECT_EQ(Text("组合框_EAN_国家代码"), "中国");
  EXPECT_EQ(Entries("组合框_UPC_旗码"), (std::vector<std::string>{"1", "2", "3", "4", "6", "7", "8", "9"}));
  EXPECT_EQ(Text("组合框_UPC_旗码"), "1");
  for (const char* slider : {"滑块条EX1", "滑块条EX2"}) {
    EXPECT_EQ(platform::ui::Find<QSlider>(window.get(), slider)->value(), 1000);
    EXPECT_EQ(platform::ui::Find<QSlider>(window.get(), slider)->maximum(), 10000);
  }
  EXPECT_EQ(Text("编辑框_EAN_生成数量"), "1000");
  EXPECT_EQ(Text("编辑框_UPC_生成数量"), "1000");
  EXPECT_EQ(Text("标签EX累计生成"), "12,345");
  EXPECT_EQ(Text("标签EX累计生成1"), "7");
  EXPECT_EQ(platform::ui::Find<platform::ui::Timer>(window.get(), "时钟1")->Period(), 0);
  Pump(50);  // room for a wrongly repeated load
  ASSERT_EQ(server.requests().size(), 2u);  // each rule file once
  EXPECT_EQ(server.requests()[0].target, "/soft/tradelark/EanCountryId.txt");
  EXPECT_EQ(server.requests()[1].target, "/soft/tradelark/BanUPC.txt");
}

TEST_F(GeneratorTest, RuleAnswersFillTheChoiceBoxes) {
  struct Case {
    std::string countries;
    std::string bans;
    bool reachable;
    size_t countryEntries;
    std::string firstCountry;
    std::vector<std::string> digits;
  };
  const std::vector<std::string> allDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  const Case cases[] = {
      {"690|中国\r\nno separator\r\n450|日本", "357", true, 2, "中国", {"1", "2", "4", "6", "8", "9"}},
      {"123|A|B", "10", true, 1, "B", {"2", "3", "4", "5", "6", "7", "8", "9"}},
      {"", "", true, 65, "中国大陆1", allDigits},
      {"", "", false, 65, "中国大陆1", allDigits},  // nothing answers
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::Readable(c.countries));
    countryAnswer = c.countries;
    banAnswer = c.bans;
    PointAt(c.reachable ? server.address() : "http://127.0.0.1:1");
    OpenWindow();
    EXPECT_EQ(Entries("组合框_EAN_国家代码").size(), c.countryEntries);
    EXPECT_EQ(Text("组合框_EAN_国家代码"), c.firstCountry);
    EXPECT_EQ(Generator().Countries().size(), c.countryEntries);
    EXPECT_EQ(Entries("组合框_UPC_旗码"), c.digits);
  }
  EXPECT_EQ(Generator().Countries().front().code, "690");
}

// The rules load on a worker: the window thread keeps serving events while the server is slow.
TEST_F(GeneratorTest, ASlowRuleServerDoesNotHoldTheWindow) {
  server.setStreamResponder([this](const testsupport::RawRequest& request, testsupport::AnswerStream& stream) {
    stream.sleep(std::chrono::milliseconds(800));
    stream.send(Serve(request));
  });
  window.reset(CreatePluginWindow());
  // Turns of the window thread while a read is under way: 1 + the reads asked for, 4 once loaded.
  testsupport::StepWatch loading(
      [&] { return RulesLoaded() ? 4 : 1 + static_cast<long long>(server.requests().size()); });
  // The rules timer's one tick starts the load, and it is off from then on.
  auto* rulesTimer = platform::ui::Find<platform::ui::Timer>(window.get(), "时钟1");
  int rulesTicks = 0;
  QObject::connect(rulesTimer, &QTimer::timeout, [&] { ++rulesTicks; });
  QElapsedTimer elapsed;
  elapsed.start();
  ASSERT_TRUE(WaitUntil([&] { return !Control("外形框EX3")->isHidden(); }));
  EXPECT_EQ(rulesTimer->Period(), 0);
  ASSERT_TRUE(WaitUntil([&] { return RulesLoaded(); }));
  EXPECT_GE(elapsed.elapsed(), 2400);  // the second's wait and two slow reads
  EXPECT_TRUE(loading.sawBetween(1, 3)) << "the window thread served events while the first read was slow";
  EXPECT_TRUE(loading.sawBetween(2, 4)) << "and while the second was";
  EXPECT_EQ(rulesTicks, 1);
  EXPECT_EQ(Entries("组合框_EAN_国家代码").size(), 3u);
}

// Country rules of hundreds of thousands of lines are read on the worker and go into the choice
// box by batches, the window thread serving its events in between.
TEST_F(GeneratorTest, AHugeCountryRuleFileLeavesTheWindowServed) {
  constexpr int kLines = 400000;
  countryAnswer.clear();
  for (int i = 0; i < kLines; ++i)
    countryAnswer += (i ? "\r\n" : "") + std::to_string(100 + i % 900) + "|国" + std::to_string(i);
  window.reset(CreatePluginWindow());
  window->show();
  auto* countries = platform::ui::Find<QComboBox>(window.get(), "组合框_EAN_国家代码");
  int largestInsertion = 0;
  QObject::connect(countries->model(), &QAbstractItemModel::rowsInserted, [&](const QModelIndex&, int first, int last) {
    largestInsertion = std::max(largestInsertion, last - first + 1);
  });
  int ticksWhileFilling = 0;
  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout,
                   [&] { ticksWhileFilling += countries->count() > 0 && countries->count() < kLines; });
  clock.start(1);
  ASSERT_TRUE(WaitUntil([&] { return countries->count() == kLines; }, 60000));
  EXPECT_LE(largestInsertion, 1000);
  EXPECT_GT(ticksWhileFilling, 0);
  EXPECT_EQ(Generator().Countries().size(), size_t{kLines});
  EXPECT_EQ(Text("组合框_EAN_国家代码"), "国0");
  EXPECT_EQ(platform::FromQString(countries->itemText(kLines - 1)), "国" + std::to_string(kLines - 1));
  EXPECT_EQ(Entries("组合框_UPC_旗码"), (std::vector<std::string>{"1", "2", "3", "4", "6", "7", "8", "9"}));
}

TEST_F(GeneratorTest, AnEanRunListsTheCodesAndRecordsItsStart) {
  OpenWindow();
  RunEan("1234", "56789", "3");
  EXPECT_EQ(Codes(), (std::vector<std::string>{"6901234567908", "6901234567915", "6901234567922"}));
  EXPECT_TRUE(IsRunStatus(Text("标签EX提示信息1"), 3)) << testsupport::Readable(Text("标签EX提示信息1"));
  EXPECT_EQ(Text("标签EX累计生成"), "3");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "EAN", "累计生成"), "3");
  EXPECT_EQ(UsedStarts("已使用EAN.txt"), "\r\n690123456789");
  EXPECT_TRUE(Control("图片框EX_等待")->isHidden());
  for (const char* button : {"按钮8", "按钮_EAN_生成新码", "按钮EX1", "按钮EX2"}) EXPECT_TRUE(Control(button)->isEnabled());

  // The same start again: 按钮8 draws new numbers until the start is new.
  RunEan("1234", "56789", "2");
  const std::string manufacturer = Text("编辑框_EAN_厂商代码");
  const std::string product = Text("编辑框_EAN_商品代码");
  EXPECT_NE(manufacturer + product, "123456789");
  EXPECT_EQ(UsedStarts("已使用EAN.txt"), "\r\n690123456789\r\n690" + manufacturer + product);
  EXPECT_EQ(Codes().front(), Ean("690" + manufacturer + FirstCounter(product)));
  EXPECT_EQ(Text("标签EX累计生成"), "5");

  // Another country: the start code carries its code as the list gives it.
  platform::ui::Find<QComboBox>(window.get(), "组合框_EAN_国家代码")->setCurrentIndex(2);
  RunEan("1111", "22222", "1");
  EXPECT_EQ(Codes(), std::vector<std::string>{Ean("450111122223")});
  EXPECT_EQ(UsedStarts("已使用EAN.txt").substr(28), "\r\n450111122222");
}

TEST_F(GeneratorTest, BoxesARunCannotUseAreRefilledAtRandom) {
  OpenWindow();
  struct Case {
    const char* manufacturer;
    const char* product;
    const char* count;
    bool keepsManufacturer;
    bool keepsProduct;
    size_t codes;
  };
  const Case cases[] = {
      {"12", "56789", "2", false, true, 2},
      {"12a4", "5678", "2.9", false, false, 2},
      {"0123", "00001", "1", true, true, 1},  // leading zeros stay
      {"", "abcde", "0", false, false, 0},
      {"１２", "56789", "-4", false, true, 0},
      {"9999", "99999", "250000", true, true, 100000},
  };
  Tick("选择框EX1", false);
  std::int64_t total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::Readable(std::string(c.manufacturer) + " " + c.product + " " + c.count));
    RunEan(c.manufacturer, c.product, c.count);
    const std::string manufacturer = Text("编辑框_EAN_厂商代码");
    const std::string product = Text("编辑框_EAN_商品代码");
    EXPECT_TRUE(IsDigitText(manufacturer, 4));
    EXPECT_TRUE(IsDigitText(product, 5));
    if (c.keepsManufacturer) { EXPECT_EQ(manufacturer, c.manufacturer); }
    if (c.keepsProduct) { EXPECT_EQ(product, c.product); }
    const std::vector<std::string> codes = Codes();
    ASSERT_EQ(codes.size(), c.codes);
    EXPECT_TRUE(AllValid(codes, 13));
    if (!codes.empty()) { EXPECT_EQ(codes.front().substr(0, 7), "690" + manufacturer); }
    EXPECT_TRUE(IsRunStatus(Text("标签EX提示信息1"), c.codes));
    total += static_cast<std::int64_t>(c.codes);
    EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "EAN", "累计生成"), std::to_string(total));
  }
  EXPECT_EQ(Text("标签EX累计生成"), "100,005");
  EXPECT_FALSE(platform::PathExists(folder.file("已使用EAN.txt")));
}

// The window keeps serving its events during a long run, and a second run of the page cannot
// start meanwhile.
TEST_F(GeneratorTest, ALongRunKeepsTheWindowServed) {
  OpenWindow();
  int ticks = 0;
  bool runButtonLocked = true;
  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout, [&] {
    ++ticks;
    runButtonLocked = runButtonLocked && !Control("按钮8")->isEnabled() && !Control("图片框EX_等待")->isHidden();
  });
  clock.start(1);
  RunEan("1234", "56789", "100000");
  clock.stop();
  EXPECT_EQ(CodeList().count(), 100000);
  EXPECT_GT(ticks, 0);
  EXPECT_TRUE(runButtonLocked);
  EXPECT_TRUE(Control("按钮8")->isEnabled());
}

TEST_F(GeneratorTest, UnblockedRunsNeitherReadNorWriteTheUsedStarts) {
  platform::WriteWholeFile(folder.file("已使用EAN.txt"), "\r\n690123456789");
  OpenWindow();
  Tick("选择框EX1", false);
  RunEan("1234", "56789", "1");
  EXPECT_EQ(Text("编辑框_EAN_厂商代码"), "1234");  // the recorded start was not noticed
  EXPECT_EQ(Codes(), std::vector<std::string>{"6901234567908"});
  EXPECT_EQ(UsedStarts("已使用EAN.txt"), "\r\n690123456789");
}

TEST_F(GeneratorTest, AUpcRunInNormalModeRepeatsARecordedStart) {
  OpenWindow();
  Click("按钮EX1");
  EXPECT_FALSE(Control("外形框EXUPC")->isHidden());
  EXPECT_TRUE(Control("外形框EXEAN")->isHidden());
  RunUpc("12345", "67889", "2");
  const std::vector<std::string> first = Codes();
  EXPECT_EQ(first, (std::vector<std::string>{"112345678902", "112345678919"}));
  EXPECT_TRUE(IsRunStatus(Text("标签EX提示信息"), 2));
  EXPECT_EQ(UsedStarts("已使用UPC.txt"), "\r\n11234567889");
  RunUpc("12345", "67889", "2");
  EXPECT_EQ(Codes(), first);
  EXPECT_EQ(UsedStarts("已使用UPC.txt"), "\r\n11234567889");
  EXPECT_EQ(Text("标签EX累计生成1"), "4");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "UPC", "累计生成"), "4");

  // The UPC test includes the leading line break: a start found only inside an entry is new.
  platform::WriteWholeFile(folder.file("已使用UPC.txt"), "\r\n912345678899");
  platform::ui::Find<QComboBox>(window.get(), "组合框_UPC_旗码")->setCurrentIndex(0);
  RunUpc("23456", "78899", "1");
  EXPECT_EQ(UsedStarts("已使用UPC.txt"), "\r\n912345678899\r\n12345678899");

  // Boxes of the wrong length on this page: both must be five digits.
  RunUpc("1234", "123456", "1");
  EXPECT_TRUE(IsDigitText(Text("编辑框_UPC_厂商代码"), 5));
  EXPECT_TRUE(IsDigitText(Text("编辑框_UPC_商品代码"), 5));
  EXPECT_TRUE(AllValid(Codes(), 12));
  Click("按钮EX2");
  EXPECT_FALSE(Control("外形框EXEAN")->isHidden());
  EXPECT_TRUE(Control("外形框EXUPC")->isHidden());
}

TEST_F(GeneratorTest, AllNewStartsAndRandomButtons) {
  countryAnswer = "690|中国\r\n489|中国香港\r\n450|日本\r\n880|韩国";
  OpenWindow();
  SetText("编辑框_EAN_生成数量", "5");
  Click("按钮_EAN_生成新码");
  const std::string eanStart = Text("编辑框_EAN_厂商代码") + Text("编辑框_EAN_商品代码");
  const int country = platform::ui::Find<QComboBox>(window.get(), "组合框_EAN_国家代码")->currentIndex();
  ASSERT_GE(country, 0);
  const std::string code = Generator().Countries()[country].code;
  EXPECT_EQ(Codes().size(), 5u);
  EXPECT_TRUE(AllValid(Codes(), 13));
  EXPECT_EQ(Codes().front(), Ean(code + eanStart.substr(0, 4) + FirstCounter(eanStart.substr(4))));
  EXPECT_EQ(UsedStarts("已使用EAN.txt"), "\r\n" + code + eanStart);

  Click("按钮EX1");
  SetText("编辑框_UPC_生成数量", "3");
  Click("按钮_UPC_一键生成全新");
  EXPECT_EQ(Codes().size(), 3u);
  EXPECT_TRUE(AllValid(Codes(), 12));
  EXPECT_EQ(UsedStarts("已使用UPC.txt"),
            "\r\n" + Text("组合框_UPC_旗码") + Text("编辑框_UPC_厂商代码") + Text("编辑框_UPC_商品代码"));

  for (int i = 0; i < 20; ++i) {
    Click("按钮15");
    const int manufacturer = std::stoi(Text("编辑框_EAN_厂商代码"));
    const int product = std::stoi(Text("编辑框_EAN_商品代码"));
    EXPECT_TRUE(manufacturer >= 1000 && manufacturer <= 9999) << manufacturer;
    EXPECT_TRUE(product >= 10000 && product <= 99999) << product;
    Click("按钮_UPC_随机");
    EXPECT_TRUE(IsDigitText(Text("编辑框_UPC_厂商代码"), 5));
    EXPECT_GE(std::stoi(Text("编辑框_UPC_厂商代码")), 10000);
    EXPECT_TRUE(IsDigitText(Text("编辑框_UPC_商品代码"), 5));
  }
}

// Rules that leave no country (lines, but none with "|") or ban every digit: each run button
// gives a notice, and nothing is generated, changed or recorded.
TEST_F(GeneratorTest, WithNothingToChooseARunGivesANotice) {
  countryAnswer = "no country here\r\nnor here";
  banAnswer = "123456789";
  OpenWindow();
  ASSERT_TRUE(Entries("组合框_EAN_国家代码").empty());
  ASSERT_TRUE(Entries("组合框_UPC_旗码").empty());
  const std::string eanNotice = "没有可用的国家代码，无法生成EAN码：云端规则没有给出任何国家代码。\r\n请稍后重新启动程序再试。";
  const std::string upcNotice = "没有可用的旗码，无法生成UPC码：云端规则屏蔽了全部旗码。\r\n请稍后重新启动程序再试。";
  const struct {
    const char* page;
    const char* button;
    const char* manufacturerBox;
    const char* productBox;
    const char* status;
    const std::string& notice;
  } runs[] = {
      {"按钮EX2", "按钮8", "编辑框_EAN_厂商代码", "编辑框_EAN_商品代码", "标签EX提示信息1", eanNotice},
      {"按钮EX2", "按钮_EAN_生成新码", "编辑框_EAN_厂商代码", "编辑框_EAN_商品代码", "标签EX提示信息1", eanNotice},
      {"按钮EX1", "按钮_upc_生成", "编辑框_UPC_厂商代码", "编辑框_UPC_商品代码", "标签EX提示信息", upcNotice},
      {"按钮EX1", "按钮_UPC_一键生成全新", "编辑框_UPC_厂商代码", "编辑框_UPC_商品代码", "标签EX提示信息", upcNotice},
  };
  size_t shown = 0;
  for (const auto& run : runs) {
    SCOPED_TRACE(testsupport::Readable(run.button));
    Click(run.page);
    SetText(run.manufacturerBox, "12");  // a run would refill a box of the wrong length
    SetText(run.productBox, "56789");
    Click(run.button);
    ASSERT_EQ(Messages().size(), ++shown);
    EXPECT_EQ(Messages().back(), run.notice);
    EXPECT_EQ(platform::ShownMessageBoxes().back().buttons, platform::BoxButtons::Ok);
    EXPECT_EQ(platform::ShownMessageBoxes().back().icon, platform::BoxIcon::Information);
    EXPECT_EQ(platform::ShownMessageBoxes().back().owner, window.get());
    EXPECT_EQ(Text(run.manufacturerBox), "12");
    EXPECT_EQ(Text(run.productBox), "56789");
    EXPECT_EQ(Text(run.status), "");
    EXPECT_TRUE(Codes().empty());
    EXPECT_TRUE(Control(run.button)->isEnabled());
  }
  EXPECT_EQ(Text("标签EX累计生成"), "0");
  EXPECT_EQ(Text("标签EX累计生成1"), "0");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "EAN", "累计生成", "none"), "none");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "UPC", "累计生成", "none"), "none");
  EXPECT_FALSE(platform::PathExists(folder.file("已使用EAN.txt")));
  EXPECT_FALSE(platform::PathExists(folder.file("已使用UPC.txt")));
}

TEST_F(GeneratorTest, TotalsNeverOverflow) {
  platform::WriteIni(folder.file("setup.ini"), "EAN", "累计生成", "2147483646");
  platform::WriteIni(folder.file("setup.ini"), "UPC", "累计生成", "9223372036854775806");
  OpenWindow();
  RunEan("1234", "56789", "3");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "EAN", "累计生成"), "2147483649");
  EXPECT_EQ(Text("标签EX累计生成"), "2,147,483,649");
  Click("按钮EX1");
  RunUpc("12345", "67890", "3");
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "UPC", "累计生成"), "9223372036854775807");
}

TEST_F(GeneratorTest, TheSlidersSetTheCountUnlessItIsBeingTyped) {
  OpenWindow();
  window->show();
  window->activateWindow();
  auto* slider = platform::ui::Find<QSlider>(window.get(), "滑块条EX1");
  slider->setValue(2500);
  EXPECT_EQ(Text("编辑框_EAN_生成数量"), "2500");
  platform::ui::Find<QSlider>(window.get(), "滑块条EX2")->setValue(10000);
  EXPECT_EQ(Text("编辑框_UPC_生成数量"), "10000");

  QWidget* box = Control("编辑框_EAN_生成数量");
  box->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return box->hasFocus(); }));
  SetText("编辑框_EAN_生成数量", "77");
  slider->setValue(4000);
  EXPECT_EQ(Text("编辑框_EAN_生成数量"), "77");
}

TEST_F(GeneratorTest, PickingACodeDrawsIt) {
  OpenWindow();
  RunEan("1234", "56789", "2");
  auto& board = platform::ui::Find<platform::DrawingBoardWidget>(window.get(), "画板_条形码")->board();
  EXPECT_EQ(board.width(), 150);
  EXPECT_EQ(board.height(), 72);
  auto expected = [](const std::string& code) {
    platform::DrawingBoard drawn(150, 72);
    if (code.size() == 13) DrawEan13InBoardFont(code, 50, drawn);
    else DrawUpcAInBoardFont(code, 50, drawn);
    return drawn.PictureBytes();
  };
  CodeList().setCurrentRow(1);
  EXPECT_EQ(Text("编辑框_UPCEAN条形码"), "6901234567915");
  EXPECT_EQ(board.PictureBytes(), expected("6901234567915"));

  // The code box shows a whole 13-digit code in the skin's font: the line edit scrolls none of it
  // out of sight, with the cursor at either end.
  auto* codeBox = platform::ui::Find<QLineEdit>(window.get(), "编辑框_UPCEAN条形码");
  EXPECT_FALSE(codeBox->geometry().intersects(Control("按钮_导出条形码1")->geometry()));
  EXPECT_TRUE(Control("外形框EX1")->rect().contains(codeBox->geometry()));
  const QPoint left(1, codeBox->height() / 2);
  const QPoint right(codeBox->width() - 2, codeBox->height() / 2);
  for (const std::string code : {"6901234567915", "0000000000000", "4444444444444", "8888888888888"}) {
    SCOPED_TRACE(code);
    codeBox->setText(QString::fromLatin1(code));
    for (int cursor : {13, 0}) {
      codeBox->setCursorPosition(cursor);
      codeBox->grab();  // lays the text out as a paint would
      EXPECT_EQ(codeBox->cursorPositionAt(left), 0);
      EXPECT_EQ(codeBox->cursorPositionAt(right), 13);
    }
  }

  SetText("编辑框_UPCEAN条形码", "036000291452");
  Click("按钮_导出条形码1");
  EXPECT_EQ(board.PictureBytes(), expected("036000291452"));
  // Neither length: the board is left cleared.
  SetText("编辑框_UPCEAN条形码", "123");
  Click("按钮_导出条形码1");
  EXPECT_EQ(board.PictureBytes(), platform::DrawingBoard(150, 72).PictureBytes());

  Click("按钮EX5");
  EXPECT_EQ(CodeList().count(), 0);
  EXPECT_EQ(Text("编辑框_UPCEAN条形码"), "123");
}

TEST_F(GeneratorTest, TickingCopyingAndTheNotice) {
  OpenWindow();
  Tick("选择框1", true);
  RunEan("1234", "56789", "3");
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(platform::ui::IsItemChecked(&CodeList(), row));
  Click("选择框1");  // unticks the box and every item
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(platform::ui::IsItemChecked(&CodeList(), row));

  QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
  Click("按钮EX3");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
  platform::ui::SetItemChecked(&CodeList(), 0, true);
  platform::ui::SetItemChecked(&CodeList(), 2, true);
  Click("按钮EX3");
  EXPECT_EQ(platform::FromQString(QGuiApplication::clipboard()->text()), "6901234567908\r\n6901234567922");
  Click("选择框1");
  for (int row = 0; row < 3; ++row) EXPECT_TRUE(platform::ui::IsItemChecked(&CodeList(), row));

  Click("按钮_导出条形码");
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(Messages()[0], "提示：从20163222版本起，新增了条码编辑功能，请复制条码并进入条码编辑功能粘贴即可批量导出。");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].title, "信息：");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].owner, window.get());
}

TEST_F(GeneratorTest, ExportWritesTheTickedCodes) {
  OpenWindow();
  // An empty list asks for nothing.
  Click("按钮EX");
  EXPECT_TRUE(platform::ShownDialogs().empty());

  RunEan("1234", "56789", "3");
  struct Case {
    std::string typed;  // "" cancels
    std::string written;
    bool ticked;
    std::string unwritten = {};  // the file a message names
  };
  const std::string out = folder.file("out");
  platform::CreateFolder(out);
  platform::CreateFolder(out + "\\folder.txt");
  const Case cases[] = {
      {out + "\\codes.TXT", out + "\\codes.TXT", true},
      {out + "\\codes", out + "\\codes.txt", true},
      {out + "\\my.txt.bak", out + "\\my.txt.bak", true},
      {out + "\\none", out + "\\none.txt", false},
      {"", "", true},
      {out + "\\missing\\codes", "", true, out + "\\missing\\codes.txt"},
      {out + "\\folder", "", true, out + "\\folder.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testsupport::Readable(c.typed));
    platform::ClearShownDialogs();
    platform::ClearShownMessageBoxes();
    platform::SetDialogScript([&](const platform::DialogCall&) { return platform::DialogAnswer{c.typed}; });
    platform::ui::SetItemChecked(&CodeList(), 0, c.ticked);
    platform::ui::SetItemChecked(&CodeList(), 2, c.ticked);
    Click("按钮EX");
    ASSERT_EQ(platform::ShownDialogs().size(), 1u);
    const platform::DialogCall call = platform::ShownDialogs()[0];
    EXPECT_EQ(call.kind, "save");
    EXPECT_EQ(call.title, "请选择保存TXT的位置");
    EXPECT_EQ(call.initialFolder, folder.path());
    EXPECT_EQ(call.filters, std::vector<std::string>{"文本文件(TXT) (*.txt)"});
    EXPECT_EQ(call.owner, window.get());
    if (!c.written.empty()) {
      EXPECT_EQ(platform::ReadWholeFile(c.written), c.ticked ? "6901234567908\r\n6901234567922" : "");
      EXPECT_TRUE(platform::PathExists(c.written));
    }
    if (c.unwritten.empty()) {
      EXPECT_TRUE(Messages().empty());
    } else {
      ASSERT_EQ(Messages(), std::vector<std::string>{"无法写入文件：" + c.unwritten});
      EXPECT_EQ(platform::ShownMessageBoxes()[0].owner, window.get());
    }
  }
  std::vector<std::string> files = platform::ListFolder(out, "*");
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"codes.TXT", "codes.txt", "my.txt.bak", "none.txt"}));
  EXPECT_TRUE(platform::FolderExists(out + "\\folder.txt"));
}

TEST_F(GeneratorTest, ClearingTheBlockedRangesAsksFirst) {
  OpenWindow();
  RunEan("1234", "56789", "1");
  Click("按钮EX1");
  RunUpc("12345", "67890", "1");
  answer = platform::BoxAnswer::No;
  Click("按钮5");
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0],
            "您真的要清空已屏蔽号段吗？\r\n\r\n什么是已屏蔽号段？\r\n已屏蔽号段指本地已生成过的号段。\r\n"
            "号段格式为：旗码/国家代号+厂商代码+商品代码。\r\n"
            "已屏蔽的号段下次是不会重复生成的，如果您清空掉，就无法为您屏蔽已经生成过的EAN/UPC码。");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  EXPECT_TRUE(platform::PathExists(folder.file("已使用EAN.txt")));
  EXPECT_TRUE(platform::PathExists(folder.file("已使用UPC.txt")));
  answer = platform::BoxAnswer::Yes;
  Click("按钮5");
  EXPECT_FALSE(platform::PathExists(folder.file("已使用EAN.txt")));
  EXPECT_FALSE(platform::PathExists(folder.file("已使用UPC.txt")));
  Click("按钮5");  // nothing left to delete is no error
  EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(GeneratorTest, UsedStartFilesGoneBadStillTakeNewStartsAndKeepTheirBytes) {
  const struct {
    const char* file;
    const char* good;
    bool upc;
  } pages[] = {
      {"已使用EAN.txt", "\r\n690123456789\r\n690111122222", false},
      {"已使用UPC.txt", "\r\n11234567889\r\n11111122222", true},
  };
  OpenWindow();
  for (const auto& page : pages) {
    if (page.upc) Click("按钮EX1");
    for (const testsupport::BadFile& bad : testsupport::BadFiles(page.good)) {
      SCOPED_TRACE(std::string(page.file) + " " + bad.what);
      ASSERT_TRUE(platform::WriteWholeFile(folder.file(page.file), bad.bytes));
      if (page.upc) RunUpc("54321", "98765", "2");  // a normal-mode run records only a new start
      else RunEan("1234", "56789", "2");
      const std::vector<std::string> codes = Codes();
      ASSERT_EQ(codes.size(), 2u);
      EXPECT_NE(codes[0], codes[1]);
      for (const std::string& code : codes) {
        ASSERT_TRUE(IsDigitText(code, page.upc ? 12 : 13)) << code;
        const std::string body = code.substr(0, code.size() - 1);
        EXPECT_EQ(code.back() - '0', page.upc ? UpcACheckDigit(body) : Ean13CheckDigit(body)) << code;
      }
      // The run's start is appended; what the file held stays as it was.
      const std::string after = UsedStarts(page.file);
      ASSERT_GT(after.size(), bad.bytes.size());
      EXPECT_TRUE(after.compare(0, bad.bytes.size(), bad.bytes) == 0);
      EXPECT_EQ(after.substr(bad.bytes.size(), 2), "\r\n");
    }
  }
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "1CodeMint", "ProductServerAddress"), server.address());
}

// A start recorded after damage in a used-start file is found again: the same boxes twice never
// give the same codes in all-new mode, and a normal-mode UPC repeat adds no second entry.
TEST_F(GeneratorTest, AStartRecordedAfterDamageIsFoundAgain) {
  const struct {
    const char* file;
    bool upc;
    const char* lead;  // the country code or number-system digit the run starts with
    const char* manufacturerBox;
    const char* productBox;
  } pages[] = {{"已使用EAN.txt", false, "690", "编辑框_EAN_厂商代码", "编辑框_EAN_商品代码"},
               {"已使用UPC.txt", true, "1", "编辑框_UPC_厂商代码", "编辑框_UPC_商品代码"}};
  const std::string damaged[] = {std::string("\r\n690123456789\0\r\n11234567889", 29),
                                 testsupport::BinaryBytes(4096), "\r\n690123\xB0"};  // ends in a lone lead byte
  OpenWindow();
  for (const auto& page : pages) {
    if (page.upc) Click("按钮EX1");
    for (const std::string& bad : damaged) {
      SCOPED_TRACE(std::string(page.file) + " " + testsupport::Readable(bad.substr(0, 24)));
      ASSERT_TRUE(platform::WriteWholeFile(folder.file(page.file), bad));
      auto run = [&](bool allNew) {
        SetText(page.manufacturerBox, page.upc ? "54321" : "4321");
        SetText(page.productBox, "98765");
        if (page.upc) {
          SetText("编辑框_UPC_生成数量", "2");
          Generator().GenerateUpcCodes(allNew);
        } else {
          SetText("编辑框_EAN_生成数量", "2");
          Click("按钮8");  // all-new mode
        }
        return Codes();
      };
      auto lastStart = [&] {
        return "\r\n" + std::string(page.lead) + Text(page.manufacturerBox) + Text(page.productBox);
      };
      const std::vector<std::string> first = run(true);
      const std::string recorded = bad + lastStart();
      EXPECT_EQ(UsedStarts(page.file), recorded);
      const std::vector<std::string> second = run(true);
      ASSERT_EQ(second.size(), 2u);
      EXPECT_NE(second, first);
      const std::string recordedTwice = recorded + lastStart();
      EXPECT_EQ(UsedStarts(page.file), recordedTwice);
      if (page.upc) {
        EXPECT_EQ(run(false), first);
        EXPECT_EQ(UsedStarts(page.file), recordedTwice);
      }
    }
  }
}

}  // namespace codemint_test
