#include "plugins/codemint/availabilitycheck.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using platform::ui::Kind;
using platform::ui::Require;

namespace {

constexpr std::string_view kPauseCaption = "暂停";
constexpr std::string_view kResumeCaption = "恢复";

CheckControls BuildCheckWindow(QWidget* window) {
  auto group = [](QWidget* parent) { return new QGroupBox(parent); };
  const platform::ui::ControlSpec controls[] = {
      {"分组框1", Kind::Custom, {8, 4, 502, 315}, {}, {}, nullptr, 0, group},
      {"列表框1", Kind::ListBox, {18, 20, 482, 206}},
      {"透明标签1", Kind::TransparentLabel, {18, 234, 482, 22}},
      {"进度条1", Kind::ProgressBar, {18, 262, 482, 18}},
      {"按钮2", Kind::Button, {314, 286, 90, 28}, std::string(kPauseCaption)},
      {"按钮1", Kind::Button, {410, 286, 90, 28}, "停止"},
  };
  for (const auto& control : controls) platform::ui::AddControl(window, control);
  const CheckControls checks = {
      .list = Require<QListWidget>(window, "列表框1"),
      .progressText = Require<QLabel>(window, "透明标签1"),
      .progress = Require<QProgressBar>(window, "进度条1"),
      .pause = Require<QPushButton>(window, "按钮2"),
      .stop = Require<QPushButton>(window, "按钮1"),
  };
  return checks;
}

}  // namespace

std::string UsSearchAddress(std::string_view code) {
  return platform::ReadIni(HostFolder + "\\setup.ini", "1CodeMint", "MarketplaceUsAddress", "http://www.amazon.com") +
         "/s/ref=nb_sb_noss?url=search-alias%3Dfashion&field-keywords=" + QueryValue(code);
}

bool QueryCodeUsable(std::string_view code) {
  if (code.size() != 12 && code.size() != 13) return false;
  const std::string page = HttpRequest(UsSearchAddress(code)).c_str();  // the text up to a NUL byte
  return ContainsText(page, std::string(code) + "&#034;</span> did not match any products.");
}

AvailabilityCheckWindow::AvailabilityCheckWindow(TextArray checkList) : controls_(BuildCheckWindow(this)) {
  setWindowTitle(platform::ToQString("批量检查是否可用"));
  setFixedSize(518, 327);
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing it while the tool's window is hidden must not end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  connect(controls_.pause, &QPushButton::clicked, this, [this] { PauseAvailabilityCheck(); });
  connect(controls_.stop, &QPushButton::clicked, this, [this] { StopAvailabilityCheck(); });
  StartAvailabilityCheck(std::move(checkList));
}

void AvailabilityCheckWindow::closeEvent(QCloseEvent* event) {
  // Its later updates would go to a window that is about to go.
  StopAvailabilityCheck();
  QWidget::closeEvent(event);
}

void AvailabilityCheckWindow::StartAvailabilityCheck(TextArray codes) {
  StopAvailabilityCheck();
  const int run = session_.NewRun();
  controls_.list->clear();
  platform::ui::AddItems(controls_.list, codes);
  platform::ui::SetText(controls_.progressText, "");
  controls_.progress->setValue(0);
  platform::ui::SetText(controls_.pause, kPauseCaption);
  worker_.Start([this, run, codes = std::move(codes)] { CheckAvailability(codes, run); });
}

void AvailabilityCheckWindow::CheckAvailability(const TextArray& codes, int run) {
  const int n = static_cast<int>(codes.size());
  session_.PostForRun(run, [this, n] { controls_.progress->setRange(0, std::max(n, 1)); });
  for (int i = 0; i < n; ++i) {
    const std::string progressText =
        "正在通过美国亚马逊批量检查EAN[" + std::to_string(i + 1) + "/" + std::to_string(n) + "]";
    session_.PostForRun(run, [this, progressText] { platform::ui::SetText(controls_.progressText, progressText); });
    const bool usable = QueryCodeUsable(codes[i]);
    if (!platform::CheckPoint()) return;
    const std::string marked = codes[i] + std::string(usable ? kUsableMark : kNotUsableMark);
    session_.PostForRun(run, [this, i, marked] {
      if (QListWidgetItem* item = controls_.list->item(i)) item->setText(platform::ToQString(marked));
      controls_.progress->setValue(controls_.progress->value() + 1);
    });
    if (!platform::Wait(1000)) return;
  }
  session_.PostForRun(run, [this] {
    platform::ui::SetText(controls_.progressText, "查询完毕");
    controls_.progress->setValue(0);
  });
}

void AvailabilityCheckWindow::PauseAvailabilityCheck() {
  if (platform::ui::Text(controls_.pause) == kPauseCaption) {
    worker_.Pause();
    platform::ui::SetText(controls_.pause, kResumeCaption);
  } else {
    worker_.Resume();
    platform::ui::SetText(controls_.pause, kPauseCaption);
  }
}

void AvailabilityCheckWindow::StopAvailabilityCheck() {
  worker_.Stop();
  session_.EndRun();  // nothing the stopped check posted shows any more
}
