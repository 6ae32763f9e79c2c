#include "plugins/ratedesk/ratecalculator.h"

#include "common/httpexchange.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/ui/controls.h"
#include "platform/ui/windowthread.h"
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
#include <QTimer>

#include <algorithm>
#include <optional>

namespace {

constexpr int kEnterKey = 13;
// Entries as the settings number them: from 1, 0 standing for none.
constexpr int kDefaultFromEntry = 3;
constexpr int kDefaultToEntry = 11;
// Items go into the lists a thousand at a time, the window serving its events in between.
constexpr size_t kItemsPerInsert = 1000;
constexpr std::string_view kFromIndexKey = "兑换的币种";
constexpr std::string_view kToIndexKey = "兑换币种";
constexpr std::string_view kPlacesKey = "保留位数";
constexpr std::string_view kNoRateText = "获取汇率失败，请稍后再试";

bool NamesCurrency(std::string_view item) { return FindText(item, "(") > 0; }

// The name left of the first "(", without "●".
std::string CurrencyName(const std::string& item) {
  return ReplaceText(item.substr(0, FindText(item, "(") - 1), "●", "");
}

// The code inside the last pair of parentheses: "印度尼西亚卢比(盾)(IDR)" gives IDR.
std::string CurrencyCode(const std::string& item) { return TextBetween(item, "(", ")", FindLastText(item, "(")); }

}  // namespace

void FillCurrencyList(QListWidget* list, std::span<const std::string> items) {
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

RateCalculator::RateCalculator(QWidget* window) : QObject(window), window_(window) {}

RateCalculator::~RateCalculator() {
  // The workers' destructors wait for them; changes they posted before must not run meanwhile.
  closing_ = true;
  listLoader_.Stop();
  converter_.Stop();
}

std::string RateCalculator::SettingsFile() const { return HostFolder + "\\setup.ini"; }

void RateCalculator::Post(std::function<void()> change) {
  platform::ui::OnWindowThread(this, [this, change = std::move(change)] {
    if (!closing_) change();
  });
}

void RateCalculator::InitRateWindow() {
  using platform::ui::Find;
  amount_ = Find<QLineEdit>(window_, "编辑框_运算");
  places_ = Find<QLineEdit>(window_, "编辑框3");
  result_ = Find<QLineEdit>(window_, "编辑框_结果");
  fromList_ = Find<QListWidget>(window_, "列表框1");
  toList_ = Find<QListWidget>(window_, "列表框2");
  autoClear_ = Find<QCheckBox>(window_, "选择框1");
  inWords_ = Find<QCheckBox>(window_, "选择框2");
  sourceLabel_ = Find<QLabel>(window_, "标签_原货币");
  rateTimeLabel_ = Find<QLabel>(window_, "标签1");

  LoadHttpSettings(kRateSettingsSection);
  listLoader_.Start([this] { LoadCurrencyLists(); });
  platform::ui::SetText(window_, PluginName());
  // An amount box for numbers, a result box the user cannot edit.
  amount_->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9]*\\.?[0-9]*")), amount_));
  result_->setReadOnly(true);
  if (platform::ReadIni(SettingsFile(), kCalculatorSection, "是否自动清空") == "1") autoClear_->setChecked(true);
  if (platform::ReadIni(SettingsFile(), kCalculatorSection, kPlacesKey).empty())
    platform::WriteIni(SettingsFile(), kCalculatorSection, kPlacesKey, "2");
  platform::ui::SetText(places_, platform::ReadIni(SettingsFile(), kCalculatorSection, kPlacesKey));
  amount_->update();

  connect(Find<QAbstractButton>(window_, "按钮EX1"), &QAbstractButton::clicked, this, [this] { ConvertCurrency(); });
  connect(amount_, &QLineEdit::returnPressed, this, [this] { OnAmountKey(kEnterKey); });
  connect(fromList_, &QListWidget::currentRowChanged, this, [this](int row) { SaveFromCurrencyIndex(row); });
  connect(toList_, &QListWidget::currentRowChanged, this, [this](int row) { SaveToCurrencyIndex(row); });
  connect(places_, &QLineEdit::textChanged, this, [this] { SaveDecimalPlaces(); });
  for (QListWidget* list : {fromList_, toList_}) {
    list->viewport()->installEventFilter(this);
    // Every row is one line of text: the view lays out a long list without measuring each row.
    list->setUniformItemSizes(true);
  }
}

void RateCalculator::LoadCurrencyLists() {
  TextArray items;
  FetchCurrencyCodes(items, 1, true);
  Post([this, items = std::make_shared<const TextArray>(std::move(items))] { FillCurrencyLists(items, 0); });
}

void RateCalculator::FillCurrencyLists(std::shared_ptr<const TextArray> items, size_t first) {
  const std::span<const std::string> all(*items);
  const auto batch = all.subspan(first, std::min(kItemsPerInsert, all.size() - first));
  FillCurrencyList(fromList_, batch);
  FillCurrencyList(toList_, batch);
  first += batch.size();
  if (first < all.size()) {
    QTimer::singleShot(0, this, [this, items, first] {
      if (!closing_) FillCurrencyLists(items, first);
    });
    return;
  }
  SelectStoredEntry(fromList_, kFromIndexKey, kDefaultFromEntry);
  SelectStoredEntry(toList_, kToIndexKey, kDefaultToEntry);
}

void RateCalculator::SelectStoredEntry(QListWidget* list, std::string_view key, int defaultEntry) {
  int entry = TextToInteger(platform::ReadIni(SettingsFile(), kCalculatorSection, key));
  if (entry == 0) entry = defaultEntry;
  list->setCurrentRow(entry - 1);
}

void RateCalculator::ConvertCurrency() {
  if (converting_) return;  // one request at a time; the running one shows its result
  Conversion conversion;
  conversion.amount = platform::ui::Text(amount_);
  if (conversion.amount.empty()) return;
  const std::string from = platform::ui::Text(fromList_);
  const std::string to = platform::ui::Text(toList_);
  if (!NamesCurrency(from) || !NamesCurrency(to)) {
    platform::MessageBox("请选择要兑换的货币", platform::kDefaultMessageTitle, platform::kMbIconInformation,
                         PluginWindow);
    return;
  }
  platform::ui::SetText(result_, "正在联网计算...");
  rateTimeLabel_->hide();
  conversion.fromName = CurrencyName(from);
  conversion.toName = CurrencyName(to);
  conversion.fromCode = CurrencyCode(from);
  conversion.toCode = CurrencyCode(to);
  converting_ = true;
  converter_.Start([this, conversion] {
    std::string rateTime;
    std::string converted =
        QueryCurrencyRate(conversion.fromCode, conversion.toCode, conversion.amount, kConvertedAmount, &rateTime);
    Post([this, conversion, converted = std::move(converted), rateTime = std::move(rateTime)] {
      ShowConversion(conversion, converted, rateTime);
    });
  });
}

void RateCalculator::ShowConversion(const Conversion& conversion, const std::string& converted,
                                    const std::string& rateTime) {
  converting_ = false;
  const int places = TextToInteger(platform::ui::Text(places_));
  const double amount = TextToNumber(conversion.amount);
  // An answer without a converted amount (the service down, busy or refusing) gave no rate, not
  // a rate of 0.
  const std::optional<double> value = LeadingNumber(converted);
  const bool inWords = inWords_->isChecked();
  const std::string amountText = inWords ? MoneyWords(amount) : FormatNumber(amount, places);
  platform::ui::SetText(sourceLabel_, amountText + " " + conversion.fromName + " 可以兑换 ：");
  if (value) {
    const std::string valueText = inWords ? MoneyWords(*value) : FormatNumber(*value, places);
    platform::ui::SetText(result_, valueText + " " + conversion.toName);
  } else {
    platform::ui::SetText(result_, kNoRateText);
  }
  if (value && !rateTime.empty()) {
    rateTimeLabel_->show();
    platform::ui::SetText(rateTimeLabel_, "当前汇率更新日期：" + rateTime);
  }
  SaveFromCurrencyIndex(fromList_->currentRow());
  SaveToCurrencyIndex(toList_->currentRow());
  if (autoClear_->isChecked()) amount_->clear();
}

void RateCalculator::OnAmountKey(int keyCode) {
  if (keyCode == kEnterKey) ConvertCurrency();
}

void RateCalculator::SaveFromCurrencyIndex(int row) {
  platform::WriteIni(SettingsFile(), kCalculatorSection, kFromIndexKey, std::to_string(row + 1));
}

void RateCalculator::SaveToCurrencyIndex(int row) {
  platform::WriteIni(SettingsFile(), kCalculatorSection, kToIndexKey, std::to_string(row + 1));
}

void RateCalculator::OnCurrencyListItemEvent(QListWidget* list, int index) {
  if (platform::ui::ItemText(list, index).size() != 1) list->setCurrentRow(index);
}

void RateCalculator::SaveDecimalPlaces() {
  platform::WriteIni(SettingsFile(), kCalculatorSection, kPlacesKey, platform::ui::Text(places_));
}

bool RateCalculator::eventFilter(QObject* watched, QEvent* event) {
  QListWidget* list = watched == fromList_->viewport() ? fromList_ : watched == toList_->viewport() ? toList_ : nullptr;
  if (!list) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton) return true;
      list->setFocus(Qt::MouseFocusReason);
      const int row = list->indexAt(press->position().toPoint()).row();
      if (row >= 0) OnCurrencyListItemEvent(list, row);
      return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return true;
    case QEvent::MouseMove:  // a drag would move the selection over the headers
      return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}
