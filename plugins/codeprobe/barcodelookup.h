#pragma once
// The barcode lookup: checks each code's length and check digit and searches it on the chosen
// Amazon country site, on a worker that can be paused, resumed and stopped.
#include "platform/worker.h"

#include <QObject>

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class QPlainTextEdit;
class QProgressBar;

struct MarketplaceSite {
  std::string_view entryText;   // entry of the site list
  std::string_view alias;       // search alias of the site's product search
  std::string_view settingKey;  // [2bCodeProbe] key of the site's scheme and host
  std::string_view defaultAddress;
};
extern const std::array<MarketplaceSite, 8> MarketplaceSiteList;

// The product search address of a code on a site (index into MarketplaceSiteList).
std::string SiteSearchAddress(int site, std::string_view code);

class BarcodeLookup : public QObject {
 public:
  // Create it before the window's controls, so that it (and a running lookup) goes first when
  // the window is destroyed.
  explicit BarcodeLookup(QWidget* window);
  ~BarcodeLookup() override;
  // InitProbeWindow: caption, site list and the handlers. The controls the worker writes are
  // kept here, so that it never walks the control tree, which belongs to the window thread.
  void InitProbeWindow();

  void StartLookup();
  void BatchLookup();
  void StopLookup();
  void PauseLookup();
  void PasteLookupList();

 private:
  void StartWorker(std::vector<std::string> codes);
  void BarcodeCheck(const std::vector<std::string>& codes, int run);
  // The verdict of one code, or "" when the code is to be searched.
  static std::string ValidationVerdict(std::string_view code);
  // Runs a change on the window thread unless the lookup has been stopped meanwhile.
  void PostForRun(int run, std::function<void()> change);
  void SetStatus(std::string_view text);
  QWidget* Control(std::string_view name) const;

  QWidget* window_;
  QPlainTextEdit* results_ = nullptr;
  QProgressBar* progress_ = nullptr;
  // LookupState.
  bool busy_ = false;
  std::vector<std::string> codeList_;
  bool workerStored_ = false;
  platform::Worker worker_;
  std::atomic<int> selectedSite_{-1};  // row of the site list, readable by the worker
  std::atomic<int> run_{0};
};
