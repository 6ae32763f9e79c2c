#include "plugins/codemint/codegenerator.h"

#include "common/httprequest.h"
#include "common/httptext.h"
#include "common/numbers.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "platform/ui/drawingboard.h"
#include "platform/ui/timer.h"
#include "platform/ui/windowthread.h"
#include "plugins/barcode/checkdigits.h"
#include "plugins/barcode/drawing.h"
#include "plugins/codemint/availabilitycheck.h"
#include "plugins/codemint/checkedcodes.h"
#include "plugins/codemint/codesequence.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <span>

namespace {

constexpr std::string_view kTotalKey = "累计生成";
constexpr int kStartCount = 1000;
constexpr int kCheckQuestionAbove = 20;
constexpr size_t kRowsPerInsert = 1000;

// Lets the window repaint and take clicks during a run, once a frame rather than after every
// code: serving events costs far more than making a code.
class FramePace {
 public:
  FramePace() { clock_.start(); }
  void operator()() {
    if (clock_.elapsed() < 16) return;
    QCoreApplication::processEvents();
    clock_.restart();
  }

 private:
  QElapsedTimer clock_;
};

// A number from min to max, the generator seeded afresh from the millisecond tick count.
int SeededRandom(int min, int max) {
  const auto tick = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  std::mt19937 generator(static_cast<std::uint32_t>(tick.count()));
  return std::uniform_int_distribution<int>(min, max)(generator);
}

std::string SettingsFile() { return HostFolder + "\\setup.ini"; }

}  // namespace

// The controls and rules that set the two pages apart.
struct CodeGenerator::Page {
  std::string_view runButton;
  std::string_view allNewButton;
  std::string_view choiceBox;
  std::string_view manufacturerBox;
  std::string_view productBox;
  std::string_view countBox;
  std::string_view statusLabel;
  std::string_view totalLabel;
  size_t manufacturerLength;
  std::string_view usedStartFile;
  std::string_view totalSection;
  // UPC tests the start code with its leading CR LF, so it only matches an entry from its start.
  bool testsWithLineBreak;
  std::int64_t CodeGenerator::*total;
  void (CodeGenerator::*randomManufacturer)();
  void (CodeGenerator::*randomProduct)();
  void (*sequence)(int, int, int, int, TextArray&, const EachCode&);
  std::string_view noChoiceNotice;
};

const CodeGenerator::Page CodeGenerator::kEanPage = {
    "按钮8", "按钮_EAN_生成新码", "组合框_EAN_国家代码", "编辑框_EAN_厂商代码", "编辑框_EAN_商品代码",
    "编辑框_EAN_生成数量", "标签EX提示信息1", "标签EX累计生成", 4, kEanUsedStartFile, "EAN", false,
    &CodeGenerator::eanTotal_, &CodeGenerator::RandomEanManufacturer, &CodeGenerator::RandomEanProduct,
    EanSequence,
    "没有可用的国家代码，无法生成EAN码：云端规则没有给出任何国家代码。\r\n请稍后重新启动程序再试。",
};

const CodeGenerator::Page CodeGenerator::kUpcPage = {
    "按钮_upc_生成", "按钮_UPC_一键生成全新", "组合框_UPC_旗码", "编辑框_UPC_厂商代码", "编辑框_UPC_商品代码",
    "编辑框_UPC_生成数量", "标签EX提示信息", "标签EX累计生成1", 5, kUpcUsedStartFile, "UPC", true,
    &CodeGenerator::upcTotal_, &CodeGenerator::RandomUpcManufacturer, &CodeGenerator::RandomUpcProduct,
    UpcSequence,
    "没有可用的旗码，无法生成UPC码：云端规则屏蔽了全部旗码。\r\n请稍后重新启动程序再试。",
};

CodeGenerator::CodeGenerator(QWidget* window) : QObject(window), window_(window) {}

CodeGenerator::~CodeGenerator() {
  rulesWorker_.Stop();
  rulesWorker_.Join();
  delete checkWindow_;
}

QWidget* CodeGenerator::Control(std::string_view name) const { return platform::ui::Find(window_, name); }
std::string CodeGenerator::Text(std::string_view name) const { return platform::ui::Text(Control(name)); }
void CodeGenerator::SetText(std::string_view name, std::string_view text) { platform::ui::SetText(Control(name), text); }

void CodeGenerator::InitGeneratorWindow() {
  LoadHttpSettings("1CodeMint");
  codeList_ = platform::ui::Find<QListWidget>(window_, "选择列表框1");
  // Every row is one code: the list need not measure ten thousand rows one by one.
  codeList_->setUniformItemSizes(true);

  auto onClick = [this](std::string_view name, auto handler) {
    connect(platform::ui::Find<QAbstractButton>(window_, name), &QAbstractButton::clicked, this, handler);
  };
  auto showPage = [this](std::string_view shown, std::string_view hidden) {
    Control(shown)->show();
    Control(hidden)->hide();
  };
  onClick("按钮EX2", [showPage] { showPage("外形框EXEAN", "外形框EXUPC"); });
  onClick("按钮EX1", [showPage] { showPage("外形框EXUPC", "外形框EXEAN"); });
  onClick("按钮8", [this] { GenerateEanCodes(true); });
  onClick("按钮_EAN_生成新码", [this] { AllNewEanStart(); });
  onClick("按钮_upc_生成", [this] { GenerateUpcCodes(false); });
  onClick("按钮_UPC_一键生成全新", [this] { AllNewUpcStart(); });
  onClick("按钮15", [this] {
    RandomEanProduct();
    RandomEanManufacturer();
  });
  onClick("按钮_UPC_随机", [this] {
    RandomUpcManufacturer();
    RandomUpcProduct();
  });
  onClick("按钮_导出条形码1", [this] { DrawSelectedCode(); });
  onClick("按钮EX5", [this] { codeList_->clear(); });
  onClick("按钮EX3", [this] { platform::SetClipboardText(JoinCheckedCodes(*codeList_)); });
  onClick("按钮EX", [this] { ExportCheckedCodes(); });
  onClick("按钮_导出条形码", [this] {
    platform::MessageBox("提示：从20163222版本起，新增了条码编辑功能，请复制条码并进入条码编辑功能粘贴即可批量导出。",
                         platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, window_);
  });
  onClick("按钮5", [this] { ClearBlockedRanges(); });
  onClick("按钮EX4", [this] { ConfirmAvailabilityCheck(); });
  auto* selectAll = platform::ui::Find<QCheckBox>(window_, "选择框1");
  connect(selectAll, &QCheckBox::clicked, this,
          [this, selectAll] { SetAllItemsChecked(*codeList_, selectAll->isChecked()); });

  for (auto [slider, box] : {std::pair{"滑块条EX1", "编辑框_EAN_生成数量"}, std::pair{"滑块条EX2", "编辑框_UPC_生成数量"}}) {
    QWidget* countBox = Control(box);
    connect(platform::ui::Find<QSlider>(window_, slider), &QSlider::valueChanged, this, [countBox](int position) {
      // A count being typed is not overwritten.
      if (!countBox->hasFocus()) platform::ui::SetText(countBox, std::to_string(position));
    });
  }
  connect(codeList_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;  // the list was emptied
    SetText("编辑框_UPCEAN条形码", platform::ui::ItemText(codeList_, row));
    DrawSelectedCode();
  });

  const std::string server = RuleFileAddress("");
  SetText("标签EX5", "正在连接官网 " + SplitUrl(server, true) + " 获取云端规则（国家代码与屏蔽号段），请稍候……");
  auto* timer = platform::ui::Find<platform::ui::Timer>(window_, "时钟1");
  connect(timer, &QTimer::timeout, this, [this] { LoadCloudRules(); });
  timer->SetPeriod(1);
  for (const char* name : {"选择列表框1", "选择框1", "画板_条形码"}) Control(name)->hide();
  Control("外形框EX3")->setGeometry(24, 72, 832, 456);
}

void CodeGenerator::LoadCloudRules() {
  if (rulesLoaded_) return;
  rulesLoaded_ = true;
  // The load runs once: a 1 ms timer left on would tick through the whole of a slow load.
  platform::ui::Find<platform::ui::Timer>(window_, "时钟1")->SetPeriod(0);
  Control("外形框EX3")->show();
  Control("标签EX5")->show();
  const std::string countryAddress = RuleFileAddress(kCountryRulePath);
  const std::string banAddress = RuleFileAddress(kBanRulePath);
  // The wait and both reads stay off the window thread: an unreachable server would hold the
  // whole program for its connect timeout twice.
  rulesWorker_.Start([this, countryAddress, banAddress] {
    if (!platform::Wait(1000)) return;
    // As texts: up to a NUL byte.
    const std::string countries = HttpReadFile(countryAddress).c_str();
    const std::string bans = HttpReadFile(banAddress).c_str();
    // Read here too: a rule file may hold millions of lines.
    auto table = std::make_shared<CountryTable>(CountryEntries(CrLfLines(countries)));
    const TextArray numberSystems = OfferedNumberSystems(CrLfLines(bans));
    platform::ui::OnWindowThread(this,
                                 [this, table, numberSystems] { ApplyCloudRules(std::move(*table), numberSystems); });
  });
}

std::int64_t CodeGenerator::LoadTotal(std::string_view section, std::string_view label) {
  const std::int64_t total = TruncatedInt64(platform::ReadIni(SettingsFile(), section, kTotalKey));
  SetText(label, WithThousands(total));
  return total;
}

void CodeGenerator::ApplyCloudRules(CountryTable countries, const TextArray& numberSystems) {
  Control("外形框EX3")->hide();
  Control("标签EX5")->hide();
  for (const char* name : {"选择列表框1", "选择框1", "画板_条形码"}) Control(name)->show();

  countryTable_ = std::move(countries);
  ListCountries(0);
  auto* countryBox = platform::ui::Find<QComboBox>(window_, "组合框_EAN_国家代码");
  countryBox->setCurrentIndex(countryBox->count() > 0 ? 0 : -1);
  platform::ui::Find<QSlider>(window_, "滑块条EX1")->setValue(kStartCount);
  SetText("编辑框_EAN_生成数量", std::to_string(kStartCount));
  eanTotal_ = LoadTotal("EAN", "标签EX累计生成");

  auto* numberSystemBox = platform::ui::Find<QComboBox>(window_, "组合框_UPC_旗码");
  platform::ui::AddItems(numberSystemBox, numberSystems);
  numberSystemBox->setCurrentIndex(numberSystemBox->count() > 0 ? 0 : -1);
  SetText("编辑框_UPC_生成数量", std::to_string(kStartCount));
  upcTotal_ = LoadTotal("UPC", "标签EX累计生成1");
  platform::ui::Find<QSlider>(window_, "滑块条EX2")->setValue(kStartCount);
}

void CodeGenerator::ListCountries(size_t first) {
  const size_t end = std::min(first + kRowsPerInsert, countryTable_.size());
  TextArray names;
  names.reserve(end - first);
  for (size_t i = first; i < end; ++i) names.push_back(countryTable_[i].name);
  platform::ui::AddItems(platform::ui::Find<QComboBox>(window_, "组合框_EAN_国家代码"), names);
  // The next batch is a call of its own, so the window thread serves its events in between.
  if (end < countryTable_.size()) QTimer::singleShot(0, this, [this, end] { ListCountries(end); });
}

void CodeGenerator::RandomEanManufacturer() { SetText("编辑框_EAN_厂商代码", std::to_string(SeededRandom(1000, 9999))); }
void CodeGenerator::RandomEanProduct() { SetText("编辑框_EAN_商品代码", std::to_string(SeededRandom(10000, 99999))); }
void CodeGenerator::RandomUpcManufacturer() { SetText("编辑框_UPC_厂商代码", std::to_string(SeededRandom(10000, 99999))); }
void CodeGenerator::RandomUpcProduct() { SetText("编辑框_UPC_商品代码", std::to_string(SeededRandom(10000, 99999))); }

bool CodeGenerator::HasChoices(const Page& page) {
  if (platform::ui::Find<QComboBox>(window_, page.choiceBox)->count() > 0) return true;
  platform::MessageBox(page.noChoiceNotice, platform::kDefaultMessageTitle,
                       platform::BoxButtons::Ok, platform::BoxIcon::Information, window_);
  return false;
}

bool CodeGenerator::AllNewStart(const Page& page) {
  if (!HasChoices(page)) return false;
  SetText(page.manufacturerBox, "");
  SetText(page.productBox, "");
  auto* choice = platform::ui::Find<QComboBox>(window_, page.choiceBox);
  choice->setCurrentIndex(SeededRandom(1, choice->count()) - 1);
  return true;
}

void CodeGenerator::AllNewEanStart() {
  if (AllNewStart(kEanPage)) GenerateEanCodes(true);
}

void CodeGenerator::AllNewUpcStart() {
  if (AllNewStart(kUpcPage)) GenerateUpcCodes(true);
}

void CodeGenerator::GenerateEanCodes(bool allNew) { Generate(kEanPage, allNew); }
void CodeGenerator::GenerateUpcCodes(bool allNew) { Generate(kUpcPage, allNew); }

void CodeGenerator::Generate(const Page& page, bool allNew) {
  if (!HasChoices(page)) return;
  QWidget* const locked[] = {Control(page.runButton), Control(page.allNewButton), Control("按钮EX1"), Control("按钮EX2")};
  for (QWidget* button : locked) button->setEnabled(false);
  Control("图片框EX_等待")->show();
  codeList_->clear();
  SetText(page.statusLabel, "正在抽取未使用码...");

  // A box of the wrong length, or holding anything but digits, would make codes of the wrong
  // length: it is refilled at random.
  if (!IsDigitText(Text(page.manufacturerBox), page.manufacturerLength)) (this->*page.randomManufacturer)();
  if (!IsDigitText(Text(page.productBox), 5)) (this->*page.randomProduct)();

  // EAN: the chosen country's code; UPC: the chosen number-system digit. Without a choice there
  // is nothing to start from, and the run makes no codes.
  auto* choice = platform::ui::Find<QComboBox>(window_, page.choiceBox);
  const int chosen = choice->currentIndex();
  std::string lead;
  if (&page == &kEanPage) {
    if (chosen >= 0 && chosen < static_cast<int>(countryTable_.size())) lead = countryTable_[chosen].code;
  } else if (chosen >= 0) {
    lead = platform::ui::Text(choice);
  }

  auto* blockUsed = platform::ui::Find<QCheckBox>(window_, "选择框EX1");
  if (!lead.empty() && blockUsed->isChecked()) {
    const std::string path = HostFolder + "\\" + std::string(page.usedStartFile);
    auto startCode = [&] {
      return (page.testsWithLineBreak ? "\r\n" : "") + lead + Text(page.manufacturerBox) + Text(page.productBox);
    };
    std::string start = startCode();
    bool used = UsedStartContains(start, path);
    while (allNew && used) {
      (this->*page.randomManufacturer)();
      (this->*page.randomProduct)();
      start = startCode();
      used = UsedStartContains(start, path);
    }
    if (!used) AppendUsedStart(page.testsWithLineBreak ? start : "\r\n" + start, path);
  }

  SetText(page.statusLabel, "双引擎正在努力生成中...");
  QElapsedTimer clock;
  clock.start();
  FramePace pace;
  TextArray codes;
  const int count = lead.empty() ? 0 : TruncatedInt32(Text(page.countBox));
  page.sequence(TruncatedInt32(lead), TruncatedInt32(Text(page.manufacturerBox)), TruncatedInt32(Text(page.productBox)),
                count, codes, std::ref(pace));

  SetText(page.statusLabel, "正在插入列表...");
  // Rows go in by the thousand: the view handles each insertion as a whole, so one row at a
  // time would cost far more than making the codes.
  const std::span<const std::string> rows(codes);
  for (size_t first = 0; first < rows.size(); first += kRowsPerInsert) {
    platform::ui::AddItems(codeList_, rows.subspan(first, std::min(kRowsPerInsert, rows.size() - first)));
    pace();
  }

  std::int64_t& total = this->*page.total;
  total = SaturatingAdd(total, static_cast<std::int64_t>(codes.size()));
  SetText(page.totalLabel, WithThousands(total));
  platform::WriteIni(SettingsFile(), page.totalSection, kTotalKey, std::to_string(total));
  SetText(page.statusLabel,
          "生成" + std::to_string(codes.size()) + "条共耗时：" + SecondsText(clock.elapsed()) + "s");
  if (platform::ui::Find<QCheckBox>(window_, "选择框1")->isChecked()) SetAllItemsChecked(*codeList_, true);
  Control("图片框EX_等待")->hide();
  for (QWidget* button : locked) button->setEnabled(true);
}

void CodeGenerator::DrawSelectedCode() {
  platform::DrawingBoard& board = platform::ui::Find<platform::DrawingBoardWidget>(window_, "画板_条形码")->board();
  board.Clear();
  const std::string code = Text("编辑框_UPCEAN条形码");
  if (code.size() == 13) {
    DrawEan13InBoardFont(code, 50, board);
  } else {
    DrawUpcAInBoardFont(code, 50, board);
  }
}

void CodeGenerator::ExportCheckedCodes() {
  if (codeList_->count() == 0) return;
  std::string path = platform::SaveFileDialog(window_, HostFolder, "请选择保存TXT的位置", "文本文件(TXT)|*.txt", 1,
                                              /*keepWorkingFolder=*/true);
  if (path.empty()) return;
  if (!ContainsText(path, ".txt")) path += ".txt";
  if (!platform::WriteWholeFile(path, JoinCheckedCodes(*codeList_))) {
    platform::MessageBox("无法写入文件：" + path, platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning, window_);
  }
}

void CodeGenerator::ClearBlockedRanges() {
  const std::string question =
      "您真的要清空已屏蔽号段吗？\r\n\r\n什么是已屏蔽号段？\r\n已屏蔽号段指本地已生成过的号段。\r\n"
      "号段格式为：旗码/国家代号+厂商代码+商品代码。\r\n"
      "已屏蔽的号段下次是不会重复生成的，如果您清空掉，就无法为您屏蔽已经生成过的EAN/UPC码。";
  if (platform::MessageBox(question, platform::kDefaultMessageTitle, platform::BoxButtons::YesNo, platform::BoxIcon::Information,
                           window_) != platform::BoxAnswer::Yes) {
    return;
  }
  platform::DeleteFile(HostFolder + "\\" + std::string(kEanUsedStartFile));
  platform::DeleteFile(HostFolder + "\\" + std::string(kUpcUsedStartFile));
}

void CodeGenerator::ConfirmAvailabilityCheck() {
  if (JoinCheckedCodes(*codeList_).empty()) return;
  checkList_.clear();
  CollectCheckedCodes(*codeList_, checkList_);
  const std::string n = std::to_string(checkList_.size());
  if (checkList_.size() > kCheckQuestionAbove) {
    const std::string question =
        "您当前选择了" + n +
        "个条形码进行测试，检查需要连接Amazon服务器进行匹配测试，过多会导致检测变慢甚至被亚马逊屏蔽。"
        "因此建议您每隔500-1000挑一个进行测试。\r\n您确认要继续对当前选中的" + n + "条进行测试吗？";
    if (platform::MessageBox(question, platform::kDefaultMessageTitle, platform::BoxButtons::YesNo, platform::BoxIcon::Warning,
                             window_) != platform::BoxAnswer::Yes) {
      return;
    }
  }
  // A window left open checks the new codes in place of its old ones.
  if (checkWindow_) {
    checkWindow_->StartAvailabilityCheck(checkList_);
    checkWindow_->raise();
    return;
  }
  checkWindow_ = new AvailabilityCheckWindow(checkList_);
  checkWindow_->show();
}
