#pragma once
// The exchange-rate calculator's window logic: both currency lists filled from the rate
// service on a worker, conversions on a worker, the result in figures or in money words.
#include "common/text.h"
#include "platform/ui/session.h"

#include <QObject>

#include <memory>
#include <span>
#include <string>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

// Settings of the calculator's window, in setup.ini of the program folder.
constexpr std::string_view kCalculatorSection = "汇率计算器";

// Adds every item to the list, in order; items that name no currency show as headers.
void FillCurrencyList(QListWidget* list, std::span<const std::string> items);

// The controls the calculator works with.
struct RateControls {
  QLineEdit* amount;
  QLineEdit* places;
  QLineEdit* result;
  QListWidget* fromList;
  QListWidget* toList;
  QCheckBox* autoClear;
  QCheckBox* inWords;
  QAbstractButton* convert;
  QLabel* sourceLabel;
  QLabel* rateTimeLabel;
};

class RateCalculator : public QObject {
 public:
  RateCalculator(platform::ui::Window* window, const RateControls& controls);

  // The window's creation: starts loading the lists, then settles caption, boxes and handlers.
  void InitRateWindow();

  void ConvertCurrency();
  void OnAmountKey(int keyCode);
  // The current row changed: stored as the entry number, counted from 1 (0: none).
  void SaveFromCurrencyIndex(int row);
  void SaveToCurrencyIndex(int row);
  // The item event of a list: selects the item unless it is a one-letter header.
  void OnCurrencyListItemEvent(QListWidget* list, int index);
  void SaveDecimalPlaces();

 protected:
  // Clicks on a list's items become its item event instead of selecting by themselves.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What a conversion was asked for; the result shows it when the answer comes.
  struct Conversion {
    std::string amount;
    std::string fromName, toName;
    std::string fromCode, toCode;
  };

  void LoadCurrencyLists();
  // Both lists take the items from `first` on, a batch per turn of the event loop, then their
  // stored entries.
  void FillCurrencyLists(std::shared_ptr<const TextArray> items, size_t first);
  // Selects the entry the setting stores, counted from 1; 0 or no number gives the default.
  void SelectStoredEntry(QListWidget* list, std::string_view key, int defaultEntry);
  void ShowConversion(const Conversion& conversion, const std::string& converted, const std::string& rateTime);
  std::string SettingsFile() const;

  QWidget* window_;
  const RateControls controls_;
  bool converting_ = false;
  platform::ui::Session session_;
  platform::Worker& listLoader_ = session_.NewWorker();
  platform::Worker& converter_ = session_.NewWorker();
};
