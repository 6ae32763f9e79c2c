#pragma once
// The keyword harvester: asks every ticked suggestion source for the keyword's completions on a
// worker, lists what passes the filters, and joins all or a random choice of them into the
// marketplace's comma-separated form.
#include "platform/worker.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QListWidget;
class QProgressBar;

class KeywordHarvester : public QObject {
 public:
  // Create it before the window's controls, so that it (and a running harvest) goes first when
  // the window is destroyed.
  explicit KeywordHarvester(QWidget* window);
  ~KeywordHarvester() override;
  // InitHarvestWindow: the last keyword, the source list with all but the second ticked, and the
  // handlers. The controls the harvest writes are kept here: the worker never walks the control
  // tree, which belongs to the window thread.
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
  // Runs a change on the window thread unless the harvest has been stopped meanwhile.
  void PostForRun(int run, std::function<void()> change);
  void ShowJoined(const std::vector<std::string>& keywords);
  QWidget* Control(std::string_view name) const;

  QWidget* window_;
  QWidget* keyword_ = nullptr;
  QListWidget* sources_ = nullptr;
  QListWidget* results_ = nullptr;
  QAbstractButton* startButton_ = nullptr;
  QWidget* status_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QWidget* randomCount_ = nullptr;
  bool busy_ = false;
  // The filter boxes as the harvest reads them when it filters.
  std::atomic<bool> lettersOnly_{false};
  std::atomic<bool> removeKeyword_{false};
  platform::Worker worker_;
  std::atomic<int> run_{0};
};
