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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <array>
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

// The code list with its own tools: hidden until the rules have come.
std::array<QWidget*, 3> CodeListParts(const GeneratorControls& controls) {
  return {controls.codeList, controls.selectAll, controls.board};
}

}  // namespace

// The controls and rules that set the two pages apart.
struct CodeGenerator::Page {
  GeneratorControls::Page GeneratorControls::*controls;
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
    &GeneratorControls::ean, 4, kEanUsedStartFile, "EAN", false,
    &CodeGenerator::eanTotal_, &CodeGenerator::RandomEanManufacturer, &CodeGenerator::RandomEanProduct,
    EanSequence,
    "没有可用的国家代码，无法生成EAN码：云端规则没有给出任何国家代码。\r\n请稍后重新启动程序再试。",
};

const CodeGenerator::Page CodeGenerator::kUpcPage = {
    &GeneratorControls::upc, 5, kUpcUsedStartFile, "UPC", true,
    &CodeGenerator::upcTotal_, &CodeGenerator::RandomUpcManufacturer, &CodeGenerator::RandomUpcProduct,
    UpcSequence,
    "没有可用的旗码，无法生成UPC码：云端规则屏蔽了全部旗码。\r\n请稍后重新启动程序再试。",
};

CodeGenerator::CodeGenerator(platform::ui::Window* window, const GeneratorControls& controls)
    : QObject(window), window_(window), controls_(controls), session_(window) {}

CodeGenerator::~CodeGenerator() { delete checkWindow_; }

void CodeGenerator::InitGeneratorWindow() {
  LoadHttpSettings("1CodeMint");
  // Every row is one code: the list need not measure ten thousand rows one by one.
  controls_.codeList->setUniformItemSizes(true);

  auto onClick = [this](QAbstractButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  auto showPage = [](QWidget* shown, QWidget* hidden) {
    shown->show();
    hidden->hide();
  };
  onClick(controls_.showEan, [this, showPage] { showPage(controls_.ean.frame, controls_.upc.frame); });
  onClick(controls_.showUpc, [this, showPage] { showPage(controls_.upc.frame, controls_.ean.frame); });
  onClick(controls_.ean.run, [this] { GenerateEanCodes(true); });
  onClick(controls_.ean.allNew, [this] { AllNewEanStart(); });
  onClick(controls_.upc.run, [this] { GenerateUpcCodes(false); });
  onClick(controls_.upc.allNew, [this] { AllNewUpcStart(); });
  onClick(controls_.ean.random, [this] {
    RandomEanProduct();
    RandomEanManufacturer();
  });
  onClick(controls_.upc.random, [this] {
    RandomUpcManufacturer();
    RandomUpcProduct();
  });
  onClick(controls_.draw, [this] { DrawSelectedCode(); });
  onClick(controls_.clearList, [this] { controls_.codeList->clear(); });
  onClick(controls_.copy, [this] { platform::SetClipboardText(JoinCheckedCodes(*controls_.codeList)); });
  onClick(controls_.exportTxt, [this] { ExportCheckedCodes(); });
  onClick(controls_.exportPictures, [this] {
    platform::MessageBox("提示：从20163222版本起，新增了条码编辑功能，请复制条码并进入条码编辑功能粘贴即可批量导出。",
                         platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, window_);
  });
  onClick(controls_.clearBlocked, [this] { ClearBlockedRanges(); });
  onClick(controls_.check, [this] { ConfirmAvailabilityCheck(); });
  connect(controls_.selectAll, &QCheckBox::clicked, this,
          [this] { SetAllItemsChecked(*controls_.codeList, controls_.selectAll->isChecked()); });

  for (const GeneratorControls::Page* page : {&controls_.ean, &controls_.upc}) {
    QLineEdit* countBox = page->count;
    connect(page->slider, &QSlider::valueChanged, this, [countBox](int position) {
      // A count being typed is not overwritten.
      if (!countBox->hasFocus()) platform::ui::SetText(countBox, std::to_string(position));
    });
  }
  connect(controls_.codeList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;  // the list was emptied
    platform::ui::SetText(controls_.drawnCode, platform::ui::ItemText(controls_.codeList, row));
    DrawSelectedCode();
  });

  const std::string server = RuleFileAddress("");
  platform::ui::SetText(controls_.overlayText,
                        "正在连接官网 " + SplitUrl(server, true) + " 获取云端规则（国家代码与屏蔽号段），请稍候……");
  connect(controls_.rulesTimer, &QTimer::timeout, this, [this] { LoadCloudRules(); });
  controls_.rulesTimer->SetPeriod(1);
  for (QWidget* part : CodeListParts(controls_)) part->hide();
  controls_.overlay->setGeometry(24, 72, 832, 456);
}

void CodeGenerator::LoadCloudRules() {
  if (rulesLoaded_) return;
  rulesLoaded_ = true;
  // The load runs once: a 1 ms timer left on would tick through the whole of a slow load.
  controls_.rulesTimer->SetPeriod(0);
  controls_.overlay->show();
  controls_.overlayText->show();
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
    session_.Post([this, table, numberSystems] { ApplyCloudRules(std::move(*table), numberSystems); });
  });
}

std::int64_t CodeGenerator::LoadTotal(std::string_view section, QLabel* label) {
  const std::int64_t total = TruncatedInt64(platform::ReadIni(SettingsFile(), section, kTotalKey));
  platform::ui::SetText(label, WithThousands(total));
  return total;
}

void CodeGenerator::ApplyCloudRules(CountryTable countries, const TextArray& numberSystems) {
  controls_.overlay->hide();
  controls_.overlayText->hide();
  for (QWidget* part : CodeListParts(controls_)) part->show();

  countryTable_ = std::move(countries);
  ListCountries(0);
  QComboBox* countryBox = controls_.ean.choice;
  countryBox->setCurrentIndex(countryBox->count() > 0 ? 0 : -1);
  controls_.ean.slider->setValue(kStartCount);
  platform::ui::SetText(controls_.ean.count, std::to_string(kStartCount));
  eanTotal_ = LoadTotal("EAN", controls_.ean.total);

  QComboBox* numberSystemBox = controls_.upc.choice;
  platform::ui::AddItems(numberSystemBox, numberSystems);
  numberSystemBox->setCurrentIndex(numberSystemBox->count() > 0 ? 0 : -1);
  platform::ui::SetText(controls_.upc.count, std::to_string(kStartCount));
  upcTotal_ = LoadTotal("UPC", controls_.upc.total);
  controls_.upc.slider->setValue(kStartCount);
}

void CodeGenerator::ListCountries(size_t first) {
  const size_t end = std::min(first + kRowsPerInsert, countryTable_.size());
  TextArray names;
  names.reserve(end - first);
  for (size_t i = first; i < end; ++i) names.push_back(countryTable_[i].name);
  platform::ui::AddItems(controls_.ean.choice, names);
  // The next batch is a call of its own, so the window thread serves its events in between.
  if (end < countryTable_.size()) {
    session_.PostNextTurn([this, end] { ListCountries(end); });
  }
}

void CodeGenerator::RandomEanManufacturer() {
  platform::ui::SetText(controls_.ean.manufacturer, std::to_string(SeededRandom(1000, 9999)));
}
void CodeGenerator::RandomEanProduct() {
  platform::ui::SetText(controls_.ean.product, std::to_string(SeededRandom(10000, 99999)));
}
void CodeGenerator::RandomUpcManufacturer() {
  platform::ui::SetText(controls_.upc.manufacturer, std::to_string(SeededRandom(10000, 99999)));
}
void CodeGenerator::RandomUpcProduct() {
  platform::ui::SetText(controls_.upc.product, std::to_string(SeededRandom(10000, 99999)));
}

bool CodeGenerator::HasChoices(const Page& page) {
  if ((controls_.*page.controls).choice->count() > 0) return true;
  platform::MessageBox(page.noChoiceNotice, platform::kDefaultMessageTitle,
                       platform::BoxButtons::Ok, platform::BoxIcon::Information, window_);
  return false;
}

bool CodeGenerator::AllNewStart(const Page& page) {
  if (!HasChoices(page)) return false;
  const GeneratorControls::Page& controls = controls_.*page.controls;
  platform::ui::SetText(controls.manufacturer, "");
  platform::ui::SetText(controls.product, "");
  QComboBox* choice = controls.choice;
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
  const GeneratorControls::Page& controls = controls_.*page.controls;
  QWidget* const locked[] = {controls.run, controls.allNew, controls_.showUpc, controls_.showEan};
  for (QWidget* button : locked) button->setEnabled(false);
  controls_.waiting->show();
  controls_.codeList->clear();
  platform::ui::SetText(controls.status, "正在抽取未使用码...");

  // A box of the wrong length, or holding anything but digits, would make codes of the wrong
  // length: it is refilled at random.
  using platform::ui::Text;
  if (!IsDigitText(Text(controls.manufacturer), page.manufacturerLength)) (this->*page.randomManufacturer)();
  if (!IsDigitText(Text(controls.product), 5)) (this->*page.randomProduct)();

  // EAN: the chosen country's code; UPC: the chosen number-system digit. Without a choice there
  // is nothing to start from, and the run makes no codes.
  QComboBox* choice = controls.choice;
  const int chosen = choice->currentIndex();
  std::string lead;
  if (&page == &kEanPage) {
    if (chosen >= 0 && chosen < static_cast<int>(countryTable_.size())) lead = countryTable_[chosen].code;
  } else if (chosen >= 0) {
    lead = Text(choice);
  }

  if (!lead.empty() && controls_.blockUsed->isChecked()) {
    const std::string path = HostFolder + "\\" + std::string(page.usedStartFile);
    auto startCode = [&] {
      return (page.testsWithLineBreak ? "\r\n" : "") + lead + Text(controls.manufacturer) + Text(controls.product);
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

  platform::ui::SetText(controls.status, "双引擎正在努力生成中...");
  QElapsedTimer clock;
  clock.start();
  FramePace pace;
  TextArray codes;
  const int count = lead.empty() ? 0 : TruncatedInt32(Text(controls.count));
  page.sequence(TruncatedInt32(lead), TruncatedInt32(Text(controls.manufacturer)), TruncatedInt32(Text(controls.product)),
                count, codes, std::ref(pace));

  platform::ui::SetText(controls.status, "正在插入列表...");
  // Rows go in by the thousand: the view handles each insertion as a whole, so one row at a
  // time would cost far more than making the codes.
  const std::span<const std::string> rows(codes);
  for (size_t first = 0; first < rows.size(); first += kRowsPerInsert) {
    platform::ui::AddItems(controls_.codeList, rows.subspan(first, std::min(kRowsPerInsert, rows.size() - first)));
    pace();
  }

  std::int64_t& total = this->*page.total;
  total = SaturatingAdd(total, static_cast<std::int64_t>(codes.size()));
  platform::ui::SetText(controls.total, WithThousands(total));
  platform::WriteIni(SettingsFile(), page.totalSection, kTotalKey, std::to_string(total));
  platform::ui::SetText(controls.status,
                        "生成" + std::to_string(codes.size()) + "条共耗时：" + SecondsText(clock.elapsed()) + "s");
  if (controls_.selectAll->isChecked()) SetAllItemsChecked(*controls_.codeList, true);
  controls_.waiting->hide();
  for (QWidget* button : locked) button->setEnabled(true);
}

void CodeGenerator::DrawSelectedCode() {
  platform::DrawingBoard& board = controls_.board->board();
  board.Clear();
  const std::string code = platform::ui::Text(controls_.drawnCode);
  if (code.size() == 13) {
    DrawEan13InBoardFont(code, 50, board);
  } else {
    DrawUpcAInBoardFont(code, 50, board);
  }
}

void CodeGenerator::ExportCheckedCodes() {
  if (controls_.codeList->count() == 0) return;
  std::string path = platform::SaveFileDialog(window_, HostFolder, "请选择保存TXT的位置", "文本文件(TXT)|*.txt", 1,
                                              /*keepWorkingFolder=*/true);
  if (path.empty()) return;
  if (!ContainsText(path, ".txt")) path += ".txt";
  if (!platform::WriteWholeFile(path, JoinCheckedCodes(*controls_.codeList))) {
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
  if (JoinCheckedCodes(*controls_.codeList).empty()) return;
  checkList_.clear();
  CollectCheckedCodes(*controls_.codeList, checkList_);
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
