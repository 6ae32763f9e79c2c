#include "plugins/codemint/availabilitycheck.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/windowthread.h"
#include "plugins/contract/plugin.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

using platform::ui::Kind;

namespace {

constexpr std::string_view kPauseCaption = "暂停";
constexpr std::string_view kResumeCaption = "恢复";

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

AvailabilityCheckWindow::AvailabilityCheckWindow(TextArray checkList) {
  setWindowTitle(platform::ToQString("批量检查是否可用"));
  setFixedSize(518, 327);
  setAttribute(Qt::WA_DeleteOnClose);
  // Closing it while the tool's window is hidden must not end the program.
  setAttribute(Qt::WA_QuitOnClose, false);
  auto group = [](QWidget* parent) { return new QGroupBox(parent); };
  const platform::ui::ControlSpec controls[] = {
      {"分组框1", Kind::Custom, {8, 4, 502, 315}, {}, {}, nullptr, 0, group},
      {"列表框1", Kind::ListBox, {18, 20, 482, 206}},
      {"透明标签1", Kind::TransparentLabel, {18, 234, 482, 22}},
      {"进度条1", Kind::ProgressBar, {18, 262, 482, 18}},
      {"按钮2", Kind::Button, {314, 286, 90, 28}, std::string(kPauseCaption)},
      {"按钮1", Kind::Button, {410, 286, 90, 28}, "停止"},
  };
  for (const auto& control : controls) platform::ui::AddControl(this, control);
  list_ = platform::ui::Find<QListWidget>(this, "列表框1");
  progressText_ = platform::ui::Find<QLabel>(this, "透明标签1");
  progress_ = platform::ui::Find<QProgressBar>(this, "进度条1");
  pauseButton_ = platform::ui::Find<QPushButton>(this, "按钮2");
  connect(pauseButton_, &QPushButton::clicked, this, [this] { PauseAvailabilityCheck(); });
  connect(platform::ui::Find<QPushButton>(this, "按钮1"), &QPushButton::clicked, this,
          [this] { StopAvailabilityCheck(); });
  StartAvailabilityCheck(std::move(checkList));
}

AvailabilityCheckWindow::~AvailabilityCheckWindow() {
  StopAvailabilityCheck();
  worker_.Join();
}

void AvailabilityCheckWindow::closeEvent(QCloseEvent* event) {
  // Its later updates would go to a window that is about to go.
  StopAvailabilityCheck();
  QWidget::closeEvent(event);
}

void AvailabilityCheckWindow::StartAvailabilityCheck(TextArray codes) {
  StopAvailabilityCheck();
  const int run = run_;
  list_->clear();
  platform::ui::AddItems(list_, codes);
  platform::ui::SetText(progressText_, "");
  progress_->setValue(0);
  platform::ui::SetText(pauseButton_, kPauseCaption);
  worker_.Start([this, run, codes = std::move(codes)] { CheckAvailability(codes, run); });
}

void AvailabilityCheckWindow::PostForRun(int run, std::function<void()> change) {
  platform::ui::OnWindowThread(this, [this, run, change = std::move(change)] {
    if (run_ == run) change();
  });
}

void AvailabilityCheckWindow::CheckAvailability(const TextArray& codes, int run) {
  const int n = static_cast<int>(codes.size());
  PostForRun(run, [this, n] { progress_->setRange(0, std::max(n, 1)); });
  for (int i = 0; i < n; ++i) {
    const std::string progressText =
        "正在通过美国亚马逊批量检查EAN[" + std::to_string(i + 1) + "/" + std::to_string(n) + "]";
    PostForRun(run, [this, progressText] { platform::ui::SetText(progressText_, progressText); });
    const bool usable = QueryCodeUsable(codes[i]);
    if (!platform::CheckPoint()) return;
    const std::string marked = codes[i] + std::string(usable ? kUsableMark : kNotUsableMark);
    PostForRun(run, [this, i, marked] {
      if (QListWidgetItem* item = list_->item(i)) item->setText(platform::ToQString(marked));
      progress_->setValue(progress_->value() + 1);
    });
    if (!platform::Wait(1000)) return;
  }
  PostForRun(run, [this] {
    platform::ui::SetText(progressText_, "查询完毕");
    progress_->setValue(0);
  });
}

void AvailabilityCheckWindow::PauseAvailabilityCheck() {
  if (platform::ui::Text(pauseButton_) == kPauseCaption) {
    worker_.Pause();
    platform::ui::SetText(pauseButton_, kResumeCaption);
  } else {
    worker_.Resume();
    platform::ui::SetText(pauseButton_, kPauseCaption);
  }
}

void AvailabilityCheckWindow::StopAvailabilityCheck() {
  worker_.Stop();
  ++run_;  // nothing the stopped check posted shows any more
}
