#include "bench/barcode/batch_export.h"

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "plugins/barcode/checkdigits.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>

namespace {

constexpr std::string_view kExportCaption = "导出所有条形码";

bool HoldsFiles(const QString& folder, size_t count) {
  return static_cast<size_t>(QDir(folder).entryList(QDir::Files).size()) == count;
}

}  // namespace

std::vector<std::string> Ean13Codes(int count) {
  std::vector<std::string> codes;
  for (int i = 0; i < count; ++i) {
    std::string code = "690" + std::to_string(100000000 + i);
    codes.push_back(code + std::to_string(Ean13CheckDigit(code)));
  }
  return codes;
}

EditorExport::EditorExport() {
  static QTemporaryDir hostFolder;
  HostFolder = platform::SystemPath(hostFolder.path().toStdString());
  window_ = CreatePluginWindow();
  PluginWindow = window_;
  window_->show();
}

EditorExport::~EditorExport() {
  delete window_;
  platform::SetDialogScript(nullptr);
  platform::SetMessageBoxScript(nullptr);
}

std::optional<double> EditorExport::Run(const std::vector<std::string>& codes) {
  QTemporaryDir out;
  platform::SetDialogScript([folder = platform::SystemPath(out.path().toStdString())](const platform::DialogCall&) {
    return platform::DialogAnswer{folder, -1};
  });
  std::atomic<bool> finished{false};
  platform::SetMessageBoxScript([&finished](const platform::MessageBoxCall&) {
    finished = true;
    return platform::BoxAnswer::Ok;
  });
  std::string list;
  for (const std::string& code : codes) list += code + "\r\n";
  QWidget* button = platform::ui::Find(window_, "按钮_导出条形码2");
  platform::ui::SetText(platform::ui::Find(window_, "编辑框_UPC列表"), list);
  QCoreApplication::processEvents();

  QElapsedTimer clock;
  clock.start();
  static_cast<QAbstractButton*>(button)->click();
  while (!finished || platform::ui::Text(button) != kExportCaption) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  platform::SetMessageBoxScript(nullptr);
  if (!HoldsFiles(out.path(), codes.size())) return std::nullopt;
  return seconds;
}

bool HaveZintCommand() { return !QStandardPaths::findExecutable(QStringLiteral("zint")).isEmpty(); }

std::optional<double> RunZintBatch(const std::vector<std::string>& codes) {
  QTemporaryDir out;
  QTemporaryDir input;
  QFile listFile(input.filePath(QStringLiteral("codes.txt")));
  if (!listFile.open(QIODevice::WriteOnly)) return std::nullopt;
  for (const std::string& code : codes) listFile.write((code + "\n").c_str());
  listFile.close();

  QProcess zint;
  zint.setWorkingDirectory(out.path());  // --mirror names each file after its code, here
  QElapsedTimer clock;
  clock.start();
  zint.start(QStringLiteral("zint"), {QStringLiteral("-b"), QStringLiteral("EANX"), QStringLiteral("--batch"),
                                      QStringLiteral("--filetype=bmp"), QStringLiteral("--height=50"),
                                      QStringLiteral("--mirror"), QStringLiteral("-i"), listFile.fileName()});
  if (!zint.waitForFinished(-1) || zint.exitCode() != 0) return std::nullopt;
  const double seconds = clock.nsecsElapsed() / 1e9;
  if (!HoldsFiles(out.path(), codes.size())) return std::nullopt;
  return seconds;
}
