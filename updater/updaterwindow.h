#pragma once
// UpdaterWindow: reads the download list, ends the programs it replaces, downloads the files
// one after another with progress per file and over all files, and finishes the update.
#include "platform/ui/session.h"
#include "updater/downloader.h"
#include "updater/updatelist.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
namespace platform::ui {
class Timer;
}

// The controls the updater works with.
struct UpdaterControls {
  QTreeWidget* list;
  QProgressBar* currentBar;
  QProgressBar* totalBar;
  QLabel* status;
  QPushButton* siteLink;
  QPushButton* cancel;
  QWidget* finishPanel;
  QCheckBox* startProgram;
  QPushButton* finish;
  platform::ui::Timer* nextDownload;
  platform::ui::Timer* progressTimer;
};

class UpdaterWindow : public QWidget {
  Q_OBJECT
 public:
  // Row icons of the list view.
  static constexpr int kIconDownloading = 0, kIconDone = 1, kIconWaiting = 2, kIconFailed = 3;
  // How the updater ends; the program quits its event loop with the code, tests record it.
  using EndFunction = std::function<void(int exitCode)>;

  // arguments: the command line without the program path.
  explicit UpdaterWindow(std::vector<std::string> arguments, EndFunction end = {});
  ~UpdaterWindow() override;

  // The start-up work, run once the window is up.
  void ReadUpdateList();
  void FillDownloadList();
  void StartDownload();
  void OnDownloadEvent(int event, std::int64_t size, const std::string& text);
  void UpdateDownloadProgress();
  void StartNextDownload();
  void ShowFinishPanel();
  void FinishUpdate();
  void CancelUpdate();
  bool ConfirmCloseUpdater();
  void OpenProductSite();

  int CurrentRow() const { return currentRow_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Once the ended programs have exited: the downloads begin, or there is no update.
  void BeginDownloads();
  void ShowNoUpdate();
  void EndUpdater(int exitCode);
  void SetCell(int row, int column, const std::string& text);
  void SetRowIcon(int row, int icon);
  void SetStatus(const std::string& text);

  const UpdaterControls controls_;
  std::vector<std::string> arguments_;
  EndFunction end_;
  std::string folder_;  // the updater's folder (GBK, no trailing separator)
  std::string openUrl_;  // kept, not used further
  std::vector<DownloadRecord> records_;
  int currentRow_ = 0;  // 1-based
  std::int64_t fileSize_ = 0;
  int dataEvents_ = 0;
  bool ended_ = false;
  // Programs told to end, to be waited for before any file is replaced.
  std::vector<int> endingProcesses_;
  std::vector<std::string> endingNames_;
  platform::ui::Session session_;
  platform::Worker& processWait_ = session_.NewWorker();
  Downloader downloader_;
};
