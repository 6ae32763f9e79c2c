#pragma once
// The barcode editor's handlers: draw the typed code, pick the digits' colours, save, copy or
// edit the picture, and export one picture file per line of the batch list on a worker.
#include "platform/filewriters.h"
#include "platform/ui/drawingboard.h"
#include "platform/ui/session.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <string>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// Board and origin of the editor's picture.
constexpr int kEditorBoardWidth = 140;
constexpr int kEditorBoardHeight = 80;
constexpr int kEditorOriginX = 10;
constexpr int kEditorOriginY = 5;
// The tallest bars under which the digits still end inside the board: UPC-A's digit line
// starts 2 rows lower than EAN-13's, and its digits reach the board's last row at this height.
constexpr int kMaxBarHeight = 62;

// The controls the editor works with.
struct EditorControls {
  QLineEdit* code;
  QAbstractButton* make;
  QLineEdit* height;
  QAbstractButton* textBackground;
  QAbstractButton* textColour;
  QCheckBox* bold;
  platform::DrawingBoardWidget* board;
  QLabel* drawnKind;
  QAbstractButton* save;
  QAbstractButton* copy;
  QAbstractButton* edit;
  QAbstractButton* paste;
  QPlainTextEdit* batchList;
  QAbstractButton* exportAll;
  QLabel* exportInfo;
};

class BarcodeEditor : public QObject {
 public:
  BarcodeEditor(platform::ui::Window* window, const EditorControls& controls);
  // Connects the handlers to the window's controls.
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
  platform::DrawingBoard& Board() const;

  const EditorControls controls_;
  // BatchExportState: the worker, its busy flag and the counts of the current export.
  std::atomic<bool> busy_{false};
  std::mutex exportMutex_;  // one line's drawing and queueing against a stop
  std::atomic<int> failures_{0};
  std::atomic<int> successes_{0};
  // The pictures' files are written side by side: the file system's work per file is most
  // of an export's time. The writes left when the editor goes are dropped.
  platform::FileWriters exportFiles_{3};
  platform::ui::Session session_;
  platform::Worker& exportWorker_ = session_.NewWorker();
};
