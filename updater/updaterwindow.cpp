#include "updater/updaterwindow.h"

#include "common/numbers.h"
#include "common/text.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"
#include "platform/ui/timer.h"
#include "updater/processes.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <filesystem>

using platform::ui::Kind;
using platform::ui::Require;
using platform::ui::Timer;

namespace {

constexpr int kColumnName = 0, kColumnSpeed = 1, kColumnSize = 2, kColumnReceived = 3, kColumnState = 4,
              kColumnText = 5;
constexpr std::string_view kDefaultProductSite = "https://www.velmora.cn";

// The longest file a row may download; an endless answer would otherwise fill the disk.
std::int64_t UpdateMaxFileBytes() {
  const std::int64_t kDefault = DownloadTask{}.maxBytes;
  return PositiveSetting("Update", "UpdateMaxFileBytes", kDefault);
}

// How long programs told to end may take before they are ended by force.
std::chrono::milliseconds ProgramExitWait() {
  constexpr long long kDefault = 10000;
  return std::chrono::milliseconds(PositiveSetting("Update", "ProgramExitWaitMs", kDefault));
}

std::string Kilobytes(std::int64_t bytes) { return std::to_string(bytes / 1024); }
// A file under a kilobyte is counted in bytes, so it does not read as empty.
std::string SizeText(std::int64_t bytes) { return bytes < 1024 ? std::to_string(bytes) + "B" : Kilobytes(bytes) + "KB"; }
// The current file's bar counts kilobytes; a known size gives at least one step, so the bar can
// end full. An unknown size keeps the bar busy.
int BarMaximum(std::int64_t bytes) { return bytes > 0 ? static_cast<int>(std::max<std::int64_t>(1, bytes / 1024)) : 0; }

QTreeWidget* MakeDownloadList(QWidget* parent) {
  auto* list = new QTreeWidget(parent);
  list->setRootIsDecorated(false);
  list->setColumnCount(6);
  QStringList headers;
  for (const char* header : {"文件名", "速度", "大小", "已下载", "进度", "说明"}) headers << platform::ToQString(header);
  list->setHeaderLabels(headers);
  list->header()->resizeSection(kColumnName, 140);
  for (int column = kColumnSpeed; column <= kColumnState; ++column) list->header()->resizeSection(column, 70);
  return list;
}

UpdaterControls BuildUpdaterWindow(QWidget* window) {
  platform::ui::BuildWindow(window, "VelmoraTradelark 下载更新工具", {560, 360}, {
      {"超级列表框1", Kind::Custom, {10, 10, 540, 180}, "", "", nullptr, 0, MakeDownloadList},
      {"标签当前进度", Kind::Label, {10, 200, 70, 20}, "当前进度："},
      {"进度条1", Kind::ProgressBar, {80, 201, 470, 18}},
      {"标签总进度", Kind::Label, {10, 226, 70, 20}, "总 进 度："},
      {"进度条2", Kind::ProgressBar, {80, 227, 470, 18}},
      {"标签下载说明", Kind::Label, {10, 254, 540, 20}, "下载状态："},
      {"标签下载说明1", Kind::Custom, {10, 318, 80, 24}, "", "", nullptr, 0,
       [](QWidget* parent) {
         auto* link = new QPushButton(platform::ToQString("访问官网"), parent);
         link->setFlat(true);
         link->setCursor(Qt::PointingHandCursor);
         return link;
       }},
      {"按钮1", Kind::Button, {460, 316, 90, 28}, "取消更新", "", "primary"},
      {"图片框2", Kind::Panel, {10, 196, 540, 112}, "", "", "card"},
      {"标签更新完成", Kind::Label, {190, 8, 200, 28}, "更新完成！", "图片框2", "heading"},
      {"选择框1", Kind::CheckBox, {190, 42, 240, 24}, "打开VelmoraTradelark助手", "图片框2"},
      {"按钮2", Kind::Button, {220, 74, 90, 30}, "确定", "图片框2", "primary"},
      {"时钟1", Kind::Timer},
      {"时钟2", Kind::Timer},
  });
  const UpdaterControls controls = {
      .list = Require<QTreeWidget>(window, "超级列表框1"),
      .currentBar = Require<QProgressBar>(window, "进度条1"),
      .totalBar = Require<QProgressBar>(window, "进度条2"),
      .status = Require<QLabel>(window, "标签下载说明"),
      .siteLink = Require<QPushButton>(window, "标签下载说明1"),
      .cancel = Require<QPushButton>(window, "按钮1"),
      .finishPanel = Require<QWidget>(window, "图片框2"),
      .startProgram = Require<QCheckBox>(window, "选择框1"),
      .finish = Require<QPushButton>(window, "按钮2"),
      .nextDownload = Require<Timer>(window, "时钟1"),
      .progressTimer = Require<Timer>(window, "时钟2"),
  };
  return controls;
}

QIcon RowIcon(const QWidget* window, int icon) {
  static const QStyle::StandardPixmap pixmaps[] = {QStyle::SP_ArrowDown, QStyle::SP_DialogApplyButton,
                                                   QStyle::SP_BrowserReload, QStyle::SP_MessageBoxCritical};
  return window->style()->standardIcon(pixmaps[icon]);
}

}  // namespace

UpdaterWindow::UpdaterWindow(std::vector<std::string> arguments, EndFunction end)
    : controls_(BuildUpdaterWindow(this)),
      arguments_(std::move(arguments)),
      end_(end ? std::move(end) : EndFunction([](int code) { QCoreApplication::exit(code); })),
      folder_(platform::ProgramFolder()),
      downloader_(this, [this](int event, std::int64_t size, const std::string& text) {
        OnDownloadEvent(event, size, text);
      }) {
  controls_.finishPanel->hide();
  controls_.startProgram->setChecked(true);
  connect(controls_.nextDownload, &QTimer::timeout, this, &UpdaterWindow::StartNextDownload);
  connect(controls_.progressTimer, &QTimer::timeout, this, &UpdaterWindow::UpdateDownloadProgress);
  connect(controls_.cancel, &QPushButton::clicked, this, &UpdaterWindow::CancelUpdate);
  connect(controls_.finish, &QPushButton::clicked, this, &UpdaterWindow::FinishUpdate);
  connect(controls_.siteLink, &QPushButton::clicked, this, &UpdaterWindow::OpenProductSite);
}

UpdaterWindow::~UpdaterWindow() {
  session_.Close();
  downloader_.Stop();
}

void UpdaterWindow::ShowNoUpdate() {
  platform::MessageBox("暂时没有更新！", platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, this);
  EndUpdater(0);
}

void UpdaterWindow::ReadUpdateList() {
  // Only the main program that handed over is ended by its id, not whatever the id names.
  if (!arguments_.empty()) {
    const int processId = LeadingInt32(arguments_.front());
    if (processId > 0 && ProcessRunsFile(processId, folder_ + "\\" + kMainProgramFile) &&
        EndProcessById(processId, true)) {
      endingProcesses_.push_back(processId);
      endingNames_.push_back(kMainProgramFile);
    }
  }
  const std::string text = ReadTextFile(folder_ + "\\" + std::string(kUpdateListFile));
  if (text.empty()) return ShowNoUpdate();
  SetStatus("下载状态：正在读取下载文件...");
  UpdateList list = ParseUpdateList(text, folder_);
  openUrl_ = std::move(list.openUrl);
  records_ = std::move(list.records);
  // What an updater ended in the middle of a download left beside the targets goes first.
  std::vector<std::string> targets;
  for (const DownloadRecord& record : records_)
    if (std::string target = ConfinedTarget(record.localPath, folder_); !target.empty()) targets.push_back(std::move(target));
  Downloader::RemovePartialFiles(targets);
  FillDownloadList();
  if (endingProcesses_.empty()) return BeginDownloads();
  // Programs that take their time to end must not hold the window.
  std::string names;
  for (const std::string& name : endingNames_) names += (names.empty() ? "" : "、") + name;
  SetStatus("下载状态：正在等待程序结束：" + names);
  processWait_.Start([this, ids = endingProcesses_, wait = ProgramExitWait()] {
    if (AwaitProcessesEnd(ids, wait)) session_.Post([this] { BeginDownloads(); });
  });
}

void UpdaterWindow::BeginDownloads() {
  if (ended_) return;  // cancelled while waiting
  SetStatus("下载状态：开始启动下载...");
  if (records_.empty()) return ShowNoUpdate();
  currentRow_ = 1;
  StartDownload();
}

void UpdaterWindow::FillDownloadList() {
  QTreeWidget* list = controls_.list;
  // Only programs of the updater's own folder are ended, and each has exited before any file is
  // replaced. One scan serves the whole list.
  ProcessList running(folder_);
  const auto endByName = [this, &running](std::string_view name) {
    const int processId = running.FindByName(name, false);
    if (!EndProcessById(processId, true)) return;
    running.Remove(processId);
    if (std::ranges::find(endingProcesses_, processId) != endingProcesses_.end()) return;  // ended by id too
    endingProcesses_.push_back(processId);
    endingNames_.emplace_back(name);
  };
  for (size_t i = 0; i < records_.size(); ++i) {
    const std::string segment = LastPathSegment(records_[i].localPath);
    auto* item = new QTreeWidgetItem(list);
    item->setText(kColumnName, platform::ToQString(segment));
    SetRowIcon(static_cast<int>(i), kIconWaiting);
    if (ContainsText(records_[i].localPath, kMainProgramFile)) endByName(kMainProgramFile);
    if (platform::IsProgramFileName(segment)) endByName(segment);
  }
}

void UpdaterWindow::StartDownload() {
  const DownloadRecord& record = records_[currentRow_ - 1];
  const std::string target = ConfinedTarget(record.localPath, folder_);
  if (target.empty()) return OnDownloadEvent(Downloader::kFailed, 0, "路径不在程序目录内");
  // Every missing level of the target's folder, which lies inside the program folder.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(target).parent_path(), ignored);
  DownloadTask task;
  task.url = record.url;
  task.targetFile = target;
  task.sha256 = record.sha256;
  task.maxBytes = UpdateMaxFileBytes();
  downloader_.Start(std::move(task));
}

void UpdaterWindow::OnDownloadEvent(int event, std::int64_t size, const std::string& text) {
  const int row = currentRow_ - 1;
  QProgressBar* currentBar = controls_.currentBar;
  Timer* progressTimer = controls_.progressTimer;
  switch (event) {
    case Downloader::kStarted:
      progressTimer->SetPeriod(500);
      SetCell(row, kColumnSize, SizeText(size));
      SetRowIcon(row, kIconDownloading);
      fileSize_ = size;
      currentBar->setRange(0, BarMaximum(size));
      currentBar->setValue(0);
      break;
    case Downloader::kFinished: {
      progressTimer->SetPeriod(0);
      SetRowIcon(row, kIconDone);
      SetCell(row, kColumnSpeed, "");
      QProgressBar* totalBar = controls_.totalBar;
      totalBar->setMaximum(static_cast<int>(records_.size()));
      totalBar->setValue(totalBar->value() + 1);
      SetCell(row, kColumnState, "完成");
      // An answer without a size: the file's size is what arrived.
      if (fileSize_ <= 0) {
        fileSize_ = size;
        SetCell(row, kColumnSize, SizeText(fileSize_));
      }
      SetCell(row, kColumnReceived, SizeText(fileSize_));
      currentBar->setRange(0, std::max(1, BarMaximum(fileSize_)));
      currentBar->setValue(currentBar->maximum());
      if (currentRow_ < static_cast<int>(records_.size())) {
        SetCell(row, kColumnText, text);
        ++currentRow_;
        controls_.list->setCurrentItem(controls_.list->topLevelItem(currentRow_ - 1));
        controls_.nextDownload->SetPeriod(1);
      } else {
        currentBar->setValue(0);
        ShowFinishPanel();
      }
      break;
    }
    case Downloader::kData:
      ++dataEvents_;
      break;
    case Downloader::kFailed:
      SetCell(row, kColumnState, "下载失败");
      SetCell(row, kColumnText, text);
      SetRowIcon(row, kIconFailed);
      progressTimer->SetPeriod(0);
      // A busy bar would go on moving for a download that has ended.
      if (currentBar->maximum() == 0) currentBar->setRange(0, 1);
      currentBar->setValue(0);
      SetStatus("下载状态：" + LastPathSegment(records_[row].localPath) + " 下载失败");
      break;
  }
}

void UpdaterWindow::UpdateDownloadProgress() {
  const int row = currentRow_ - 1;
  const std::int64_t received = downloader_.ReceivedBytes();
  QProgressBar* currentBar = controls_.currentBar;
  const bool whole = fileSize_ > 0 && received >= fileSize_;
  currentBar->setValue(whole ? currentBar->maximum() : static_cast<int>(received / 1024));
  SetCell(row, kColumnReceived, SizeText(received));
  if (fileSize_ > 0) SetCell(row, kColumnState, std::to_string(received * 100 / fileSize_) + "%");
  SetCell(row, kColumnSpeed, Kilobytes(downloader_.Rate()) + "Kb/s");
  SetStatus("下载状态：正在下载 " + LastPathSegment(records_[row].localPath));
}

void UpdaterWindow::StartNextDownload() {
  // Off first: starting waits for the previous transfer and serves events meanwhile.
  controls_.nextDownload->SetPeriod(0);
  StartDownload();
}

void UpdaterWindow::ShowFinishPanel() {
  QWidget* panel = controls_.finishPanel;
  panel->raise();
  panel->show();
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  show();
}

void UpdaterWindow::FinishUpdate() {
  if (controls_.startProgram->isChecked()) platform::StartProgram(folder_ + "\\" + kMainProgramFile);
  for (const DownloadRecord& record : records_) {
    if (record.runFlag != 1) continue;
    const std::string target = platform::SystemPath(ConfinedTarget(record.localPath, folder_));
    if (target.empty()) continue;
    if (platform::IsProgramFileName(LastPathSegment(record.localPath))) platform::StartProgram(target);
    else platform::OpenWithShell(target, "open");
  }
  platform::DeleteFile(folder_ + "\\" + std::string(kUpdateListFile));
  EndUpdater(0);
}

void UpdaterWindow::CancelUpdate() {
  if (ConfirmCloseUpdater()) EndUpdater(0);
}

bool UpdaterWindow::ConfirmCloseUpdater() {
  return platform::MessageBox("您真的要取消更新吗？", platform::kDefaultMessageTitle,
                              platform::BoxButtons::YesNo, platform::BoxIcon::Information, this) == platform::BoxAnswer::Yes;
}

void UpdaterWindow::closeEvent(QCloseEvent* event) {
  if (ended_) return event->accept();
  if (!ConfirmCloseUpdater()) return event->ignore();
  event->accept();
  EndUpdater(0);
}

void UpdaterWindow::OpenProductSite() {
  platform::OpenWithShell(platform::ReadSetting("Update", "ProductSiteAddress", kDefaultProductSite));
}

void UpdaterWindow::EndUpdater(int exitCode) {
  ended_ = true;
  processWait_.Stop();
  downloader_.Stop();  // removes a partly downloaded file; the old file stays
  controls_.nextDownload->SetPeriod(0);
  controls_.progressTimer->SetPeriod(0);
  end_(exitCode);
}

void UpdaterWindow::SetCell(int row, int column, const std::string& text) {
  if (QTreeWidgetItem* item = controls_.list->topLevelItem(row))
    item->setText(column, platform::ToQString(text));
}

void UpdaterWindow::SetRowIcon(int row, int icon) {
  if (QTreeWidgetItem* item = controls_.list->topLevelItem(row)) {
    item->setIcon(kColumnName, RowIcon(this, icon));
    item->setData(kColumnName, Qt::UserRole, icon);
  }
}

void UpdaterWindow::SetStatus(const std::string& text) { platform::ui::SetText(controls_.status, text); }
