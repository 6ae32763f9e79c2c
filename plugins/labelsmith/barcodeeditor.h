#pragma once
// The barcode editor's handlers: draw the typed code, pick the digits' colours, save, copy or
// edit the picture, and export one picture file per line of the batch list on a worker.
#include "platform/filewriters.h"
#include "platform/ui/drawingboard.h"
#include "platform/worker.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <string>

class QAbstractButton;

// Board and origin of the editor's picture.
constexpr int kEditorBoardWidth = 140;
constexpr int kEditorBoardHeight = 80;
constexpr int kEditorOriginX = 10;
constexpr int kEditorOriginY = 5;
// The tallest bars under which the digits still end inside the board: UPC-A's digit line
// starts 2 rows lower than EAN-13's, and its digits reach the board's last row at this height.
constexpr int kMaxBarHeight = 62;

class BarcodeEditor : public QObject {
 public:
  // Create it before the window's controls, so that it (and a running export) goes first
  // when the window is destroyed.
  explicit BarcodeEditor(QWidget* window);
  ~BarcodeEditor() override;
  // Connects the handlers to the window's controls and keeps the board, so that the export
  // worker never walks the control tree, which belongs to the window thread.
  void Connect();

  void MakeBarcode(const std::string& code);
  void PickTextBackgroundColour();
  void PickTextColour();
  void SaveBarcodePicture();
  void CopyBarcodePicture();
  void EditBarcodePicture();
  void PasteCodeList();
  void ToggleBatchExport();

 private:
  struct DrawSettings {
    std::string heightText;
    bool bold = true;
  };
  struct Drawing {
    bool drawn = false;
    bool ean13 = false;
    bool heightClamped = false;
  };

  DrawSettings CurrentDrawSettings() const;
  Drawing DrawCode(const std::string& code, const DrawSettings& settings);
  void ShowDrawing(const Drawing& drawing);
  void PickColour(QAbstractButton* button, bool background);
  void BatchExportBarcodes(std::string list, DrawSettings settings, int run);
  // Runs a change on the window thread unless the export run has been stopped meanwhile.
  void PostForRun(int run, std::function<void()> change);
  QWidget* Control(std::string_view name) const;
  platform::DrawingBoard& Board() const;

  QWidget* window_;
  platform::DrawingBoard* board_ = nullptr;
  // BatchExportState: the worker, its busy flag and the counts of the current export.
  platform::Worker exportWorker_;
  std::atomic<bool> busy_{false};
  std::mutex exportMutex_;  // one line's drawing and queueing against a stop
  // The pictures' files are written side by side: the file system's work per file is most
  // of an export's time.
  platform::FileWriters exportFiles_{3};
  std::atomic<int> failures_{0};
  std::atomic<int> successes_{0};
  std::atomic<int> run_{0};
};
