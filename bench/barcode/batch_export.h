#pragma once
// Batch export of a code list into a fresh folder: the barcode editor's own export, driven
// through its window, and the zint command's batch mode writing the same codes as BMP files.
#include <optional>
#include <string>
#include <vector>

class QWidget;

// count distinct EAN-13 codes with their check digits.
std::vector<std::string> Ean13Codes(int count);

class EditorExport {
 public:
  EditorExport();
  ~EditorExport();
  // Seconds from the click on "导出所有条形码" until the completion message is shown and the
  // window has caught up (the button reads "导出所有条形码" again); none when files are missing.
  std::optional<double> Run(const std::vector<std::string>& codes);

 private:
  QWidget* window_;
};

// True when the zint command is on the PATH.
bool HaveZintCommand();
// Seconds for `zint --batch` to write one BMP file per code into a fresh folder; none when it
// fails or files are missing.
std::optional<double> RunZintBatch(const std::vector<std::string>& codes);
