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
#include "plugins/barcode/codelist.h"
#include "plugins/barcode/drawing.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <chrono>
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

BarcodeEditor::BarcodeEditor(platform::ui::Window* window, const EditorControls& controls)
    : QObject(window), controls_(controls), session_(window) {}

platform::DrawingBoard& BarcodeEditor::Board() const { return controls_.board->board(); }

void BarcodeEditor::Connect() {
  auto onClick = [this](QAbstractButton* button, auto handler) {
    connect(button, &QAbstractButton::clicked, this, handler);
  };
  auto makeTyped = [this] { MakeBarcode(platform::ui::Text(controls_.code)); };
  onClick(controls_.make, makeTyped);
  onClick(controls_.bold, makeTyped);
  onClick(controls_.textBackground, [this] { PickTextBackgroundColour(); });
  onClick(controls_.textColour, [this] { PickTextColour(); });
  onClick(controls_.save, [this] { SaveBarcodePicture(); });
  onClick(controls_.copy, [this] { CopyBarcodePicture(); });
  onClick(controls_.edit, [this] { EditBarcodePicture(); });
  onClick(controls_.paste, [this] { PasteCodeList(); });
  onClick(controls_.exportAll, [this] { ToggleBatchExport(); });
}

BarcodeEditor::DrawSettings BarcodeEditor::CurrentDrawSettings() const {
  return {platform::ui::Text(controls_.height), controls_.bold->isChecked()};
}

BarcodeEditor::Drawing BarcodeEditor::DrawCode(const std::string& code, const DrawSettings& settings) {
  Drawing drawing;
  const int typed = LeadingInt32(settings.heightText);  // held at the int limits, never wrapped
  drawing.heightClamped = typed > kMaxBarHeight;
  const int height = std::min(typed, kMaxBarHeight);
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
  if (drawing.heightClamped) platform::ui::SetText(controls_.height, std::to_string(kMaxBarHeight));
  platform::ui::SetText(controls_.drawnKind, drawing.ean13 ? "当前绘制类型：EAN-13码" : "当前绘制类型：UPC-A码");
}

void BarcodeEditor::MakeBarcode(const std::string& code) { ShowDrawing(DrawCode(code, CurrentDrawSettings())); }

void BarcodeEditor::PickColour(QAbstractButton* button, bool background) {
  const int colour = platform::ChooseColour(PluginWindow);
  if (colour == -1) return;
  button->setProperty("colour", colour);
  button->setStyleSheet(QStringLiteral("color: %1;").arg(ToQColor(colour).name()));
  if (background) {
    Board().SetTextBackgroundColour(colour);
  } else {
    Board().SetTextColour(colour);
  }
  MakeBarcode(platform::ui::Text(controls_.code));
}

void BarcodeEditor::PickTextBackgroundColour() { PickColour(controls_.textBackground, true); }

void BarcodeEditor::PickTextColour() { PickColour(controls_.textColour, false); }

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
  platform::ui::SetText(controls_.batchList, platform::ClipboardText());
}

void BarcodeEditor::ToggleBatchExport() {
  if (busy_ || exportWorker_.Running()) {
    int failures, successes;
    {
      // After this the worker draws, writes and counts nothing more.
      std::lock_guard lock(exportMutex_);
      exportWorker_.Stop();
      exportFiles_.Cancel();
      session_.EndRun();
      failures = failures_;
      successes = successes_;
    }
    Board().Clear();
    platform::ui::SetText(controls_.exportAll, kExportCaption);
    platform::ui::SetText(controls_.exportInfo, "");
    platform::MessageBox("批量导出条码被中断。失败：" + std::to_string(failures) + "个，成功：" +
                             std::to_string(successes) + "个。",
                         platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, PluginWindow);
    busy_ = false;
    return;
  }
  // Widgets belong to the window thread: the worker gets what it reads from them now.
  std::string list = platform::ui::Text(controls_.batchList);
  if (HoldsNoCode(list)) {
    platform::MessageBox("批量导出列表中没有条形码，请先粘贴或输入要导出的条码（一行一条）。",
                         platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information, PluginWindow);
    return;
  }
  DrawSettings settings = CurrentDrawSettings();
  const int run = session_.NewRun();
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
  session_.PostForRun(run, [this, count = lines.size()] {
    platform::ui::SetText(controls_.exportAll, kStopCaption);
    platform::ui::SetText(controls_.exportInfo, "共" + std::to_string(count) + "个正在导出...");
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
      session_.PostForRun(run, [this, drawing] { ShowDrawing(drawing); });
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
  if (unshown) session_.PostForRun(run, [this, drawing = *unshown] { ShowDrawing(drawing); });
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
  session_.PostForRun(run, [this] {
    platform::ui::SetText(controls_.exportInfo, "");
    platform::ui::SetText(controls_.exportAll, kExportCaption);
  });
  busy_ = false;
}
