#include "plugins/labelsmith/barcodeeditor.h"

#include "common/numbers.h"
#include "common/text.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "platform/ui/windowthread.h"
#include "plugins/barcode/codelist.h"
#include "plugins/barcode/drawing.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>

namespace {

constexpr std::string_view kExportCaption = "导出所有条形码";
constexpr std::string_view kStopCaption = "停止";
constexpr std::chrono::milliseconds kFrame{16};

// A batch line names a file inside the chosen folder and nothing else.
bool IsPlainFileName(std::string_view line) {
  return FindText(line, "\\") == -1 && FindText(line, "/") == -1 && FindText(line, "..") == -1;
}

// Blanks and line breaks alone hold no code to export.
bool HoldsNoCode(std::string_view list) {
  return list.find_first_not_of(" \r\n") == std::string_view::npos;
}

void ShowUnwritten(std::string_view path) {
  platform::MessageBox("无法写入文件：" + std::string(path), platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning,
                       PluginWindow);
}

QColor ToQColor(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

}  // namespace

BarcodeEditor::BarcodeEditor(QWidget* window) : QObject(window), window_(window) {}

BarcodeEditor::~BarcodeEditor() {
  exportWorker_.Stop();
  exportWorker_.Join();
  exportFiles_.Cancel();
}

QWidget* BarcodeEditor::Control(std::string_view name) const { return platform::ui::Find(window_, name); }

platform::DrawingBoard& BarcodeEditor::Board() const { return *board_; }

void BarcodeEditor::Connect() {
  board_ = &platform::ui::Find<platform::DrawingBoardWidget>(window_, "画板_条形码")->board();
  auto onClick = [this](std::string_view name, auto handler) {
    if (auto* button = platform::ui::Find<QAbstractButton>(window_, name)) {
      connect(button, &QAbstractButton::clicked, this, handler);
    }
  };
  auto makeTyped = [this] { MakeBarcode(platform::ui::Text(Control("编辑框_UPCEAN条形码"))); };
  onClick("按钮_导出条形码1", makeTyped);
  onClick("选择框1", makeTyped);
  onClick("按钮_导出条形码8", [this] { PickTextBackgroundColour(); });
  onClick("按钮_导出条形码9", [this] { PickTextColour(); });
  onClick("按钮_导出条形码3", [this] { SaveBarcodePicture(); });
  onClick("按钮_导出条形码4", [this] { CopyBarcodePicture(); });
  onClick("按钮_导出条形码5", [this] { EditBarcodePicture(); });
  onClick("按钮_导出条形码10", [this] { PasteCodeList(); });
  onClick("按钮_导出条形码2", [this] { ToggleBatchExport(); });
}

BarcodeEditor::DrawSettings BarcodeEditor::CurrentDrawSettings() const {
  const auto* bold = platform::ui::Find<QCheckBox>(window_, "选择框1");
  return {platform::ui::Text(Control("编辑框_高度")), bold && bold->isChecked()};
}

BarcodeEditor::Drawing BarcodeEditor::DrawCode(const std::string& code, const DrawSettings& settings) {
  Drawing drawing;
  const long long typed = LeadingInteger(settings.heightText);  // wide: compared whole, not wrapped
  drawing.heightClamped = typed > kMaxBarHeight;
  const int height =
      static_cast<int>(std::clamp<long long>(typed, std::numeric_limits<int>::min(), kMaxBarHeight));
  platform::DrawingBoard& board = Board();
  platform::DrawingBoard::Hold hold(board);
  board.Clear();
  drawing.ean13 = code.size() == 13;
  drawing.drawn = drawing.ean13
                      ? DrawEan13(code, height, board, kEditorOriginX, kEditorOriginY, "宋体", settings.bold)
                      : DrawUpcA(code, height, board, kEditorOriginX, kEditorOriginY, "宋体", settings.bold);
  return drawing;
}

void BarcodeEditor::ShowDrawing(const Drawing& drawing) {
  if (drawing.heightClamped) platform::ui::SetText(Control("编辑框_高度"), std::to_string(kMaxBarHeight));
  platform::ui::SetText(Control("标签EX3"), drawing.ean13 ? "当前绘制类型：EAN-13码" : "当前绘制类型：UPC-A码");
}

void BarcodeEditor::MakeBarcode(const std::string& code) { ShowDrawing(DrawCode(code, CurrentDrawSettings())); }

void BarcodeEditor::PickColour(QAbstractButton* button, bool background) {
  const int colour = platform::ChooseColour(PluginWindow);
  if (colour == -1) return;
  if (button) {
    button->setProperty("colour", colour);
    button->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colour).name()));
  }
  if (background) {
    Board().SetTextBackgroundColour(colour);
  } else {
    Board().SetTextColour(colour);
  }
  MakeBarcode(platform::ui::Text(Control("编辑框_UPCEAN条形码")));
}

void BarcodeEditor::PickTextBackgroundColour() {
  PickColour(platform::ui::Find<QAbstractButton>(window_, "按钮_导出条形码8"), true);
}

void BarcodeEditor::PickTextColour() {
  PickColour(platform::ui::Find<QAbstractButton>(window_, "按钮_导出条形码9"), false);
}

void BarcodeEditor::SaveBarcodePicture() {
  std::string path = platform::SaveFileDialog(PluginWindow, HostFolder, "请选择条码保存位置", "*.jpg");
  if (path.empty()) return;
  if (!ContainsText(path, ".jpg")) path += ".jpg";
  if (!platform::WriteWholeFile(path, Board().PictureBytes())) ShowUnwritten(path);
}

void BarcodeEditor::CopyBarcodePicture() { platform::SetClipboardPicture(Board().PictureBytes()); }

void BarcodeEditor::EditBarcodePicture() {
  const std::string path = HostFolder + "\\temp.jpg";
  // Unwritten, the editor would open an earlier picture, or none.
  if (!platform::WriteWholeFile(path, Board().PictureBytes())) {
    ShowUnwritten(path);
    return;
  }
  platform::OpenWithShell(path, "edit");
}

void BarcodeEditor::PasteCodeList() {
  platform::ui::SetText(Control("编辑框_UPC列表"), platform::ClipboardText());
}

void BarcodeEditor::PostForRun(int run, std::function<void()> change) {
  platform::ui::OnWindowThread(window_, [this, run, change = std::move(change)] {
    if (run_ == run) change();
  });
}

void BarcodeEditor::ToggleBatchExport() {
  if (busy_ || exportWorker_.Running()) {
    int failures, successes;
    {
      // After this the worker draws, writes and counts nothing more.
      std::lock_guard lock(exportMutex_);
      exportWorker_.Stop();
      exportFiles_.Cancel();
      ++run_;
      failures = failures_;
      successes = successes_;
    }
    Board().Clear();
    platform::ui::SetText(Control("按钮_导出条形码2"), kExportCaption);
    platform::ui::SetText(Control("标签EX_导出信息"), "");
    platform::MessageBox("批量导出条码被中断。失败：" + std::to_string(failures) + "个，成功：" +
                             std::to_string(successes) + "个。",
                         platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, PluginWindow);
    busy_ = false;
    return;
  }
  // Widgets belong to the window thread: the worker gets what it reads from them now.
  std::string list = platform::ui::Text(Control("编辑框_UPC列表"));
  if (HoldsNoCode(list)) {
    platform::MessageBox("批量导出列表中没有条形码，请先粘贴或输入要导出的条码（一行一条）。",
                         platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, PluginWindow);
    return;
  }
  DrawSettings settings = CurrentDrawSettings();
  const int run = ++run_;
  exportWorker_.Start([this, list = std::move(list), settings = std::move(settings), run] {
    BatchExportBarcodes(list, settings, run);
  });
}

void BarcodeEditor::BatchExportBarcodes(std::string list, DrawSettings settings, int run) {
  busy_ = true;
  const std::string folder = platform::ChooseFolder(PluginWindow, "请选择要导出的文件夹");
  if (folder.empty() || platform::StopRequested()) {
    if (!platform::StopRequested()) busy_ = false;
    return;
  }
  {
    std::lock_guard lock(exportMutex_);
    failures_ = 0;
    successes_ = 0;
  }
  const std::vector<std::string> lines = SplitCodeList(list);
  PostForRun(run, [this, count = lines.size()] {
    platform::ui::SetText(Control("按钮_导出条形码2"), kStopCaption);
    platform::ui::SetText(Control("标签EX_导出信息"), "共" + std::to_string(count) + "个正在导出...");
  });
  // The window shows the latest line's drawing once a frame: a change for every line would
  // keep the window thread busy with pictures nobody sees.
  auto nextShow = std::chrono::steady_clock::now();
  std::optional<Drawing> unshown;
  for (const std::string& line : lines) {
    std::lock_guard lock(exportMutex_);
    if (platform::StopRequested()) return;
    Drawing drawing;
    std::string picture;
    {
      platform::DrawingBoard::Hold hold(Board());
      drawing = DrawCode(line, settings);
      picture = Board().PictureBytes();
    }
    unshown = drawing;
    if (const auto now = std::chrono::steady_clock::now(); now >= nextShow) {
      PostForRun(run, [this, drawing] { ShowDrawing(drawing); });
      unshown.reset();
      nextShow = now + kFrame;
    }
    // A line that cannot be drawn, or that would name a file outside the folder, fails.
    if (drawing.drawn && IsPlainFileName(line)) {
      exportFiles_.Write(folder + "\\" + line + ".jpg", std::move(picture),
                         [this](bool written) { ++(written ? successes_ : failures_); });
    } else {
      ++failures_;
    }
  }
  exportFiles_.Finish();
  if (unshown) PostForRun(run, [this, drawing = *unshown] { ShowDrawing(drawing); });
  int failures, successes;
  {
    std::lock_guard lock(exportMutex_);
    if (platform::StopRequested()) return;
    failures = failures_;
    successes = successes_;
  }
  platform::MessageBox("批量导出条形码图片完成。失败：" + std::to_string(failures) + "个，成功：" +
                           std::to_string(successes) + "个。",
                       platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, PluginWindow);
  PostForRun(run, [this] {
    platform::ui::SetText(Control("标签EX_导出信息"), "");
    platform::ui::SetText(Control("按钮_导出条形码2"), kExportCaption);
  });
  busy_ = false;
}
