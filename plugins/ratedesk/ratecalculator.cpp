/*
 * Drives the calculator window: it fills two currency lists, sends a conversion to the rate
 * service and shows the answer. Requests run on two workers, one for the lists and one for
 * conversions, and their results come back through session_.Post to FillCurrencyLists and
 * ShowConversion. ConvertCurrency copies the inputs into a Conversion first, so the answer is
 * shown with what was asked even if the user has changed the window since. Selections and decimal
 * places are written to setup.ini as they change and read back when the window is set up.
 */
#include "plugins/ratedesk/ratecalculator.h"

#include "common/httpexchange.h"
#include "common/numbers.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"
#include "plugins/ratedesk/amounttext.h"
#include "plugins/ratedesk/rateservice.h"
#include "plugins/textarray/textarray.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <optional>

namespace {

constexpr int kEnterKey = 13;
// Entries as the settings number them: from 1, 0 standing for none.
constexpr int kDefaultFromEntry = 3;
// Both defaults count header rows too, so the currency they select depends on the order in which
// the service lists its codes.
constexpr int kDefaultToEntry = 11;
// Items go into the lists a thousand at a time, the window serving its events in between.
constexpr size_t kItemsPerInsert = 1000;
// The key with 的 belongs to the source list, the shorter one below to the target list. Changing
// either text loses the selection users have stored.
constexpr std::string_view kFromIndexKey = "兑换的币种";
constexpr std::string_view kToIndexKey = "兑换币种";
constexpr std::string_view kPlacesKey = "保留位数";
constexpr std::string_view kNoRateText = "获取汇率失败，请稍后再试";

// Tells currency lines from headers: neither a single letter nor "常见货币" has a parenthesis.
bool NamesCurrency(std::string_view item) { return FindText(item, "(") > 0; }

// The name left of the first "(", without "●".
std::string CurrencyName(const std::string& item) {
  // FindText counts from 1, so its result less one is the length before the parenthesis.
  // "印度尼西亚卢比(盾)(IDR)" is cut at the first one and gives 印度尼西亚卢比. ConvertCurrency checks
  // NamesCurrency beforehand, so a parenthesis is present.
  return ReplaceText(item.substr(0, FindText(item, "(") - 1), "●", "");
}

// The code inside the last pair of parentheses: "印度尼西亚卢比(盾)(IDR)" gives IDR.
std::string CurrencyCode(const std::string& item) { return TextBetween(item, "(", ")", FindLastText(item, "(")); }

}  // namespace

void FillCurrencyList(QListWidget* list, std::span<const std::string> items) {
  // The count before adding is the row of items[0]; a second batch after 1000 rows starts at row
  // 1000.
  const int first = list->count();
  platform::ui::AddItems(list, items);
  for (size_t i = 0; i < items.size(); ++i) {
    if (NamesCurrency(items[i])) continue;
    QListWidgetItem* item = list->item(first + static_cast<int>(i));
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
  }
}

// The window is the QObject parent and so deletes the calculator. The worker references are
// initialised from session_, which has to stay declared before them in the class.
RateCalculator::RateCalculator(platform::ui::Window* window, const RateControls& controls)
    : QObject(window), window_(window), controls_(controls), session_(window) {}

std::string RateCalculator::SettingsFile() const { return HostFolder + "\\setup.ini"; }

void RateCalculator::InitRateWindow() {
  LoadHttpSettings(kRateSettingsSection);
  listLoader_.Start([this] { LoadCurrencyLists(); });
  platform::ui::SetText(window_, PluginName());
  // An amount box for numbers, a result box the user cannot edit.
  controls_.amount->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), controls_.amount));
  controls_.result->setReadOnly(true);
  if (platform::ReadIni(SettingsFile(), kCalculatorSection, "是否自动清空") == "1") {
    controls_.autoClear->setChecked(true);
  }
  // A missing or empty setting is written as 2, so the box and the file agree from the first run.
  if (platform::ReadIni(SettingsFile(), kCalculatorSection, kPlacesKey).empty())
    platform::WriteIni(SettingsFile(), kCalculatorSection, kPlacesKey, "2");
  // Set before textChanged is connected, so loading the stored value does not write it back.
  platform::ui::SetText(controls_.places, platform::ReadIni(SettingsFile(), kCalculatorSection, kPlacesKey));
  controls_.amount->update();

  connect(controls_.convert, &QAbstractButton::clicked, this, [this] { ConvertCurrency(); });
  connect(controls_.amount, &QLineEdit::returnPressed, this, [this] { OnAmountKey(kEnterKey); });
  connect(controls_.fromList, &QListWidget::currentRowChanged, this, [this](int row) { SaveFromCurrencyIndex(row); });
  connect(controls_.toList, &QListWidget::currentRowChanged, this, [this](int row) { SaveToCurrencyIndex(row); });
  connect(controls_.places, &QLineEdit::textChanged, this, [this] { SaveDecimalPlaces(); });
  for (QListWidget* list : {controls_.fromList, controls_.toList}) {
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // not see the clicks.
    list->viewport()->installEventFilter(this);
    // Every row is one line of text: the view lays out a long list without measuring each row.
    list->setUniformItemSizes(true);
  }
}

// Runs on the list worker and touches no control; the finished items are moved into shared
// ownership and handed over to FillCurrencyLists.
void RateCalculator::LoadCurrencyLists() {
  TextArray items;
  FetchCurrencyCodes(items, 1, true);
  session_.Post([this, items = std::make_shared<const TextArray>(std::move(items))] { FillCurrencyLists(items, 0); });
}

// With 2500 items the calls start at 0, 1000 and 2000, and the last takes 500. The shared pointer
// keeps the items alive between turns.
void RateCalculator::FillCurrencyLists(std::shared_ptr<const TextArray> items, size_t first) {
  const std::span<const std::string> all(*items);
  const auto batch = all.subspan(first, std::min(kItemsPerInsert, all.size() - first));
  FillCurrencyList(controls_.fromList, batch);
  FillCurrencyList(controls_.toList, batch);
  first += batch.size();
  if (first < all.size()) {
    session_.PostNextTurn([this, items, first] { FillCurrencyLists(items, first); });
    return;
  }
  // Waits for the last batch, because the stored entry may be a row that earlier batches have not
  // reached.
  SelectStoredEntry(controls_.fromList, kFromIndexKey, kDefaultFromEntry);
  SelectStoredEntry(controls_.toList, kToIndexKey, kDefaultToEntry);
}

void RateCalculator::SelectStoredEntry(QListWidget* list, std::string_view key, int defaultEntry) {
  int entry = LeadingNumberInt32(platform::ReadIni(SettingsFile(), kCalculatorSection, key));
  if (entry == 0) entry = defaultEntry;
  // Entry 3 is row 2. The row change also runs the save handler, which writes the same entry back.
  list->setCurrentRow(entry - 1);
}

void RateCalculator::ConvertCurrency() {
  if (converting_) return;  // one request at a time; the running one shows its result
  Conversion conversion;
  conversion.amount = platform::ui::Text(controls_.amount);
  if (conversion.amount.empty()) return;
  const std::string from = platform::ui::Text(controls_.fromList);
  const std::string to = platform::ui::Text(controls_.toList);
  // A header can be the current row, for instance through the keyboard, and with nothing selected
  // there is no currency either.
  if (!NamesCurrency(from) || !NamesCurrency(to)) {
    platform::MessageBox("请选择要兑换的货币", platform::kDefaultMessageTitle, platform::BoxButtons::Ok, platform::BoxIcon::Information,
                         PluginWindow);
    return;
  }
  platform::ui::SetText(controls_.result, "正在联网计算...");
  controls_.rateTimeLabel->hide();
  conversion.fromName = CurrencyName(from);
  conversion.toName = CurrencyName(to);
  conversion.fromCode = CurrencyCode(from);
  conversion.toCode = CurrencyCode(to);
  // Set only after the checks above, so a refused click does not block the next one.
  // ShowConversion clears it.
  converting_ = true;
  converter_.Start([this, conversion] {
    std::string rateTime;
    std::string converted =
        QueryCurrencyRate(conversion.fromCode, conversion.toCode, conversion.amount, kConvertedAmount, &rateTime);
    session_.Post([this, conversion, converted = std::move(converted), rateTime = std::move(rateTime)] {
      ShowConversion(conversion, converted, rateTime);
    });
  });
}

void RateCalculator::ShowConversion(const Conversion& conversion, const std::string& converted,
                                    const std::string& rateTime) {
  converting_ = false;
  // Read when the answer comes, unlike the amount. FormatNumber limits it to 0 to 9, so 12 gives
  // nine decimals; with 0, 1234.5 shows as 1,235.
  const int places = LeadingNumberInt32(platform::ui::Text(controls_.places));
  // The validator also accepts a lone "-" or ".", which counts as 0 here.
  const double amount = LeadingNumberOrZero(conversion.amount);
  // An answer without a converted amount (the service down, busy or refusing) gave no rate, not
  // a rate of 0.
  const std::optional<double> value = LeadingNumber(converted);
  const bool inWords = controls_.inWords->isChecked();
  const std::string amountText = inWords ? MoneyWords(amount) : FormatNumber(amount, places);
  platform::ui::SetText(controls_.sourceLabel, amountText + " " + conversion.fromName + " 可以兑换 ：");
  if (value) {
    const std::string valueText = inWords ? MoneyWords(*value) : FormatNumber(*value, places);
    platform::ui::SetText(controls_.result, valueText + " " + conversion.toName);
  } else {
    platform::ui::SetText(controls_.result, kNoRateText);
  }
  // ConvertCurrency hid the label, so without a converted amount it stays hidden and no old date
  // is shown beside the failure text.
  if (value && !rateTime.empty()) {
    controls_.rateTimeLabel->show();
    platform::ui::SetText(controls_.rateTimeLabel, "当前汇率更新日期：" + rateTime);
  }
  SaveFromCurrencyIndex(controls_.fromList->currentRow());
  SaveToCurrencyIndex(controls_.toList->currentRow());
  if (controls_.autoClear->isChecked()) controls_.amount->clear();
}

void RateCalculator::OnAmountKey(int keyCode) {
  if (keyCode == kEnterKey) ConvertCurrency();
}

// Row 2 is stored as 3. No current row is -1 and gives 0, which SelectStoredEntry turns into the
// default.
void RateCalculator::SaveFromCurrencyIndex(int row) {
  platform::WriteIni(SettingsFile(), kCalculatorSection, kFromIndexKey, std::to_string(row + 1));
}

void RateCalculator::SaveToCurrencyIndex(int row) {
  platform::WriteIni(SettingsFile(), kCalculatorSection, kToIndexKey, std::to_string(row + 1));
}

void RateCalculator::OnCurrencyListItemEvent(QListWidget* list, int index) {
  // The size is in bytes, so this stops the letter headers only. "常见货币" is longer and can be
  // selected; ConvertCurrency then refuses it.
  if (platform::ui::ItemText(list, index).size() != 1) list->setCurrentRow(index);
}

void RateCalculator::SaveDecimalPlaces() {
  platform::WriteIni(SettingsFile(), kCalculatorSection, kPlacesKey, platform::ui::Text(controls_.places));
}

// Returning true ends the event here, so the list's own mouse selection does not run and a left
// press selects through OnCurrencyListItemEvent alone.
bool RateCalculator::eventFilter(QObject* watched, QEvent* event) {
  QListWidget* list = nullptr;
  for (QListWidget* candidate : {controls_.fromList, controls_.toList}) {
    if (watched == candidate->viewport()) list = candidate;
  }
  if (!list) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton) return true;
      list->setFocus(Qt::MouseFocusReason);
      const int row = list->indexAt(press->position().toPoint()).row();
      // A press below the last item has row -1 and leaves the selection as it is.
      if (row >= 0) OnCurrencyListItemEvent(list, row);
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::MouseMove:  // a drag would move the selection over the headers
      // Moves without a button pass through to the list.
      return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}
