#pragma once
// The barcode lookup: checks each code's length and check digit and searches it on the chosen
// Amazon country site, on a worker that can be paused, resumed and stopped.
#include "platform/ui/session.h"

#include <QObject>

#include <array>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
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

// The controls the lookup works with.
struct ProbeControls {
  QWidget* frame;
  QLineEdit* code;
  QAbstractButton* lookup;
  QPlainTextEdit* batchList;
  QAbstractButton* paste;
  QAbstractButton* batchLookup;
  QListWidget* sites;
  QPlainTextEdit* results;
  QLabel* status;
  QProgressBar* progress;
  QAbstractButton* pause;
  QAbstractButton* stop;
};

class BarcodeLookup : public QObject {
 public:
  BarcodeLookup(platform::ui::Window* window, const ProbeControls& controls);
  // InitProbeWindow: caption, site list and the handlers.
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
  void SetStatus(std::string_view text);

  QWidget* window_;
  const ProbeControls controls_;
  // LookupState.
  bool busy_ = false;
  std::vector<std::string> codeList_;
  bool workerStored_ = false;
  std::atomic<int> selectedSite_{-1};  // row of the site list, readable by the worker
  platform::ui::Session session_;
  platform::Worker& worker_ = session_.NewWorker();
};
