#include "plugins/codeprobe/barcodelookup.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "common/text.h"
#include "platform/clipboard.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "plugins/barcode/checkdigits.h"
#include "plugins/barcode/codelist.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

const std::array<MarketplaceSite, 8> MarketplaceSiteList = {{
    {"美国亚马逊查重复", "fashion", "MarketplaceUsAddress", "http://www.amazon.com"},
    {"英国亚马逊查重复", "aps", "MarketplaceUkAddress", "http://www.amazon.co.uk"},
    {"日本亚马逊查重复", "aps", "MarketplaceJpAddress", "http://www.amazon.co.jp"},
    {"德国亚马逊查重复", "aps", "MarketplaceDeAddress", "http://www.amazon.de"},
    {"法国亚马逊查重复", "aps", "MarketplaceFrAddress", "http://www.amazon.fr"},
    {"意大利亚马逊查重复", "aps", "MarketplaceItAddress", "http://www.amazon.it"},
    {"西班牙亚马逊查重复", "aps", "MarketplaceEsAddress", "http://www.amazon.es"},
    {"加拿大马逊查重复", "aps", "MarketplaceCaAddress", "http://www.amazon.ca"},
}};

namespace {

constexpr std::string_view kSettingsSection = "2bCodeProbe";
constexpr std::string_view kBusyMessage = "当前正在查询中，无法查询，您可以点击 停止 按钮来终止当前查询。";
constexpr std::string_view kIdleStatus = "查询状态：就绪";
constexpr std::string_view kPauseCaption = "||暂停";
constexpr std::string_view kResumeCaption = ">继续";
constexpr int kBatchWarningLines = 20;


// A verdict line shows this many characters of its code at most: laying out a pasted line of
// millions of characters would hold up the window thread of every tool for minutes.
constexpr size_t kShownCodeCharacters = 64;

std::string ShownCode(std::string_view code) {
  size_t at = 0;
  for (size_t characters = 0; at < code.size(); ++characters) {
    if (characters == kShownCodeCharacters) return std::string(code.substr(0, at)) + "…";
    at += platform::IsGbkLeadByte(static_cast<unsigned char>(code[at])) && at + 1 < code.size() ? 2 : 1;
  }
  return std::string(code);
}

void Inform(std::string_view text) {
  platform::MessageBox(text, platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information,
                       PluginWindow);
}

}  // namespace

std::string SiteSearchAddress(int site, std::string_view code) {
  const MarketplaceSite& entry = MarketplaceSiteList.at(site);
  const std::string address =
      platform::ReadIni(HostFolder + "\\setup.ini", kSettingsSection, entry.settingKey, entry.defaultAddress);
  return address + "/s/ref=nb_sb_noss?url=search-alias%3D" + std::string(entry.alias) +
         "&field-keywords=" + QueryValue(code);
}

BarcodeLookup::BarcodeLookup(platform::ui::Window* window, const ProbeControls& controls)
    : QObject(window), window_(window), controls_(controls), session_(window) {}

void BarcodeLookup::SetStatus(std::string_view text) { platform::ui::SetText(controls_.status, text); }

void BarcodeLookup::InitProbeWindow() {
  LoadHttpSettings(kSettingsSection);
  platform::ui::SetText(window_, PluginName());
  platform::ui::SetText(controls_.frame, PluginName());
  QListWidget* sites = controls_.sites;
  connect(sites, &QListWidget::currentRowChanged, this, [this](int row) { selectedSite_ = row; });
  for (const MarketplaceSite& site : MarketplaceSiteList) platform::ui::AddItem(sites, site.entryText);
  sites->setCurrentRow(0);

  connect(controls_.lookup, &QAbstractButton::clicked, this, &BarcodeLookup::StartLookup);
  connect(controls_.batchLookup, &QAbstractButton::clicked, this, &BarcodeLookup::BatchLookup);
  connect(controls_.stop, &QAbstractButton::clicked, this, &BarcodeLookup::StopLookup);
  connect(controls_.pause, &QAbstractButton::clicked, this, &BarcodeLookup::PauseLookup);
  connect(controls_.paste, &QAbstractButton::clicked, this, &BarcodeLookup::PasteLookupList);
}

void BarcodeLookup::StartLookup() {
  if (busy_) {
    Inform(kBusyMessage);
    return;
  }
  codeList_ = {platform::ui::Text(controls_.code)};
  StartWorker(codeList_);
}

void BarcodeLookup::BatchLookup() {
  std::vector<std::string> lines = SplitCodeList(platform::ui::Text(controls_.batchList));
  if (lines.size() > kBatchWarningLines) {
    const std::string question = "您当前要批量查询" + std::to_string(lines.size()) +
                                 "个条码，推荐您不要批量查询过多的条码，查询过多容易导致被屏蔽或限制访问，"
                                 "建议抽样进行检查即可。\r\n\r\n真的还要继续进行查询吗？";
    if (platform::MessageBox(question, platform::kDefaultMessageTitle,
                             platform::BoxButtons::YesNo, platform::BoxIcon::Information, PluginWindow) != platform::BoxAnswer::Yes) {
      return;
    }
  }
  if (busy_) {
    Inform(kBusyMessage);
    return;
  }
  codeList_ = std::move(lines);
  StartWorker(codeList_);
}

void BarcodeLookup::StartWorker(std::vector<std::string> codes) {
  // Busy before the worker starts, so a second click never finds it clear.
  busy_ = true;
  workerStored_ = true;
  const int run = session_.NewRun();
  worker_.Start([this, codes = std::move(codes), run] { BarcodeCheck(codes, run); });
}

void BarcodeLookup::StopLookup() {
  if (!workerStored_) return;
  worker_.Stop();
  session_.EndRun();  // nothing the stopped worker posted shows any more
  busy_ = false;
  SetStatus(kIdleStatus);
  controls_.progress->setValue(0);
  workerStored_ = false;
}

void BarcodeLookup::PauseLookup() {
  if (!workerStored_) return;
  QAbstractButton* button = controls_.pause;
  if (platform::ui::Text(button) == kResumeCaption) {
    worker_.Resume();
    platform::ui::SetText(button, kPauseCaption);
  } else {
    worker_.Pause();
    platform::ui::SetText(button, kResumeCaption);
  }
}

void BarcodeLookup::PasteLookupList() {
  platform::ui::SetText(controls_.batchList, platform::ClipboardText());
}

std::string BarcodeLookup::ValidationVerdict(std::string_view code) {
  if (HasValidCheckDigit(code)) return "";
  switch (code.size()) {
    case 12:
      return "  ×此UPC条码错误，无法使用";
    case 13:
      return "  ×此EAN条码错误，无法使用";
    default:
      return "  ×未知条码，无法查询";
  }
}

void BarcodeLookup::BarcodeCheck(const std::vector<std::string>& codes, int run) {
  QPlainTextEdit* results = controls_.results;
  QProgressBar* progress = controls_.progress;
  session_.PostForRun(run, [results, progress, count = static_cast<int>(codes.size())] {
    results->clear();
    // A range of 0 to 0 would turn the bar into a busy indicator.
    progress->setRange(0, std::max(count, 1));
    progress->setValue(0);
  });
  auto writeVerdict = [&](const std::string& code, const std::string& verdict) {
    session_.PostForRun(run, [results, progress, line = ShownCode(code) + verdict] {
      if (results->toPlainText().isEmpty()) {
        platform::ui::SetText(results, line);
      } else {
        results->appendPlainText(platform::ToQString(line));
      }
      progress->setValue(progress->value() + 1);
    });
  };

  for (const std::string& code : codes) {
    if (!platform::CheckPoint()) return;
    if (const std::string verdict = ValidationVerdict(code); !verdict.empty()) {
      writeVerdict(code, verdict);  // unsearched; the lookup goes on with the next code
      continue;
    }
    session_.PostForRun(run, [this, code] { SetStatus("查询状态：正在连接服务器查询[" + code + "]相关信息..."); });
    const int site = selectedSite_;
    const std::string page = site >= 0 && site < static_cast<int>(MarketplaceSiteList.size())
                                 ? HttpRequest(SiteSearchAddress(site, code))
                                 : std::string();
    if (platform::StopRequested()) return;
    session_.PostForRun(run, [this] { SetStatus("查询状态：查询完毕"); });
    std::string verdict;
    if (page.empty() || !ContainsText(page, "Amazon")) {
      verdict = "  ×此码查询失败！";
    } else if (ContainsText(page, "a-size-small a-link-normal a-text-normal")) {
      verdict = "  ×此码已被使用";
    } else {
      verdict = "  √此码未被使用";
    }
    writeVerdict(code, verdict);
  }
  session_.PostForRun(run, [this, progress] {
    progress->setValue(0);
    workerStored_ = false;
    SetStatus(kIdleStatus);
    busy_ = false;
  });
}
