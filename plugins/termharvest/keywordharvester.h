#pragma once
// The keyword harvester: asks every ticked suggestion source for the keyword's completions on a
// worker, lists what passes the filters, and joins all or a random choice of them into the
// marketplace's comma-separated form.
#include "platform/ui/session.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;

// The controls the harvester works with.
struct HarvestControls {
  QLineEdit* keyword;
  QAbstractButton* start;
  QLabel* status;
  QCheckBox* selectAll;
  QListWidget* sources;
  QCheckBox* lettersOnly;
  QCheckBox* removeKeyword;
  QListWidget* results;
  QPlainTextEdit* joined;
  QLabel* joinedSize;
  QLineEdit* randomCount;
  QAbstractButton* insertAll;
  QAbstractButton* randomPick;
  QAbstractButton* copy;
  QProgressBar* progress;
};

class KeywordHarvester : public QObject {
 public:
  KeywordHarvester(platform::ui::Window* window, const HarvestControls& controls);
  // InitHarvestWindow: the last keyword, the source list with all but the second ticked, and the
  // handlers.
  void InitHarvestWindow();

  void ToggleHarvest();
  void SelectAllSources();
  void InsertAllKeywords();
  void RandomPickKeywords();
  void CopyKeywordOutput();

 private:
  void HarvestKeywords(const std::string& keyword, const std::vector<std::string>& sources, int run);
  // Lists the harvest's results from row `first` on, then ends the harvest.
  void ListResults(int run, const std::shared_ptr<const std::vector<std::string>>& listed, size_t first);
  void ShowJoined(const std::vector<std::string>& keywords);

  const HarvestControls controls_;
  bool busy_ = false;
  // The filter boxes as the harvest reads them when it filters.
  std::atomic<bool> lettersOnly_{false};
  std::atomic<bool> removeKeyword_{false};
  platform::ui::Session session_;
  platform::Worker& worker_ = session_.NewWorker();
};
