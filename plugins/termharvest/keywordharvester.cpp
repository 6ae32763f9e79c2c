/*
 * Runs a keyword harvest behind a window's controls. The start button reads the keyword and the
 * ticked sources on the window thread, a worker fetches and filters the suggestions, and posted
 * calls fill the list back on the window thread. Each run draws a number from the session and its
 * posts carry that number, so what a stopped run still has in the queue no longer shows. The two
 * filter boxes are mirrored in atomics because the worker reads them while the user may be
 * changing them. Joining works on the rows the list holds at that moment, not on a stored copy of
 * the harvest.
 */
#include "plugins/termharvest/keywordharvester.h"

#include "common/httprequest.h"
#include "common/numbers.h"
#include "platform/clipboard.h"
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"
#include "plugins/termharvest/keywordtexts.h"
#include "plugins/termharvest/suggestions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <span>

namespace {

constexpr std::string_view kSettingsSection = "2TermHarvest";
constexpr std::string_view kKeywordSection = "关键词采集";
constexpr std::string_view kKeywordKey = "搜素关键字";
constexpr std::string_view kStartCaption = "开始";
// The caption is also the state: ToggleHarvest stops the harvest when the button shows exactly
// this text, so whatever marks a start must set this constant.
constexpr std::string_view kStopCaption = "停止";
// Results go into the list by the thousand: the view handles each insertion as a whole.
constexpr size_t kRowsPerInsert = 1000;

// A comma goes in only once something is joined: "a" and "b" give "a,b", and an empty list gives
// an empty text.
std::string JoinKeywords(const std::vector<std::string>& keywords) {
  std::string joined;
  for (const std::string& keyword : keywords) joined += (joined.empty() ? "" : ",") + keyword;
  return joined;
}

}  // namespace

KeywordHarvester::KeywordHarvester(platform::ui::Window* window, const HarvestControls& controls)
    : QObject(window), controls_(controls), session_(window) {}

void KeywordHarvester::InitHarvestWindow() {
  LoadHttpSettings(kSettingsSection);
  // The list lays its rows out a batch at a time: all at once after each insertion, a hundred
  // thousand results held the window thread.
  controls_.results->setLayoutMode(QListView::Batched);

  platform::ui::SetText(controls_.keyword,
                        platform::ReadIni(HostFolder + "\\setup.ini", kKeywordSection, kKeywordKey));
  for (std::string_view item : KeywordSourceItems) platform::ui::AddItem(controls_.sources, item);
  for (int row = 0; row < controls_.sources->count(); ++row) {
    // Rows count from 0, so the one left unticked is "[2]谷歌搜索".
    platform::ui::SetItemChecked(controls_.sources, row, row != 1);
  }

  // The state is copied once by hand because toggled fires only on a change. The slot keeps a
  // reference to a member of this object, which is also the connection's context, so the
  // connection ends before the reference could dangle.
  auto watch = [this](QCheckBox* box, std::atomic<bool>& state) {
    state = box->isChecked();
    connect(box, &QCheckBox::toggled, this, [&state](bool checked) { state = checked; });
  };
  watch(controls_.lettersOnly, lettersOnly_);
  watch(controls_.removeKeyword, removeKeyword_);

  // The clicked signal carries a checked flag; the inner lambda drops it, so that plain handlers
  // without parameters can be connected.
  auto onClick = [this](QAbstractButton* button, void (KeywordHarvester::*handler)()) {
    connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  };
  onClick(controls_.start, &KeywordHarvester::ToggleHarvest);
  onClick(controls_.selectAll, &KeywordHarvester::SelectAllSources);
  onClick(controls_.insertAll, &KeywordHarvester::InsertAllKeywords);
  onClick(controls_.randomPick, &KeywordHarvester::RandomPickKeywords);
  onClick(controls_.copy, &KeywordHarvester::CopyKeywordOutput);
}

void KeywordHarvester::ToggleHarvest() {
  if (platform::ui::Text(controls_.start) == kStopCaption) {
    worker_.Stop();
    session_.EndRun();  // nothing the stopped harvest posted shows any more
    platform::ui::SetText(controls_.start, kStartCaption);
    controls_.progress->setValue(0);
    platform::ui::SetText(controls_.status, "状态：就绪。");
    // A stopped run returns from ListResults before its last lines, so the flag has to be cleared
    // here or no further harvest could start.
    busy_ = false;
    return;
  }
  if (busy_) return;
  // The harvest's first steps run here, so the caption reads Stop as soon as it has started.
  busy_ = true;
  controls_.results->clear();
  platform::ui::SetText(controls_.start, kStopCaption);
  platform::ui::SetText(controls_.joined, "");
  // Keyword and ticked items are read into copies here, since controls may only be touched on the
  // window thread and the harvest runs on the worker.
  const std::string keyword = platform::ui::Text(controls_.keyword);
  std::vector<std::string> ticked;
  for (int row = 0; row < controls_.sources->count(); ++row) {
    if (platform::ui::IsItemChecked(controls_.sources, row)) {
      ticked.push_back(platform::ui::ItemText(controls_.sources, row));
    }
  }
  // A range of 0 to 0 would turn the bar into a busy indicator.
  controls_.progress->setRange(0, std::max<int>(ticked.size(), 1));
  controls_.progress->setValue(0);
  // The number is drawn before the worker starts because every post of the harvest is tied to it.
  const int run = session_.NewRun();
  worker_.Start([this, keyword, ticked = std::move(ticked), run] { HarvestKeywords(keyword, ticked, run); });
  platform::WriteIni(HostFolder + "\\setup.ini", kKeywordSection, kKeywordKey, keyword);
}

// Runs on the worker and reaches the controls only through posted functions. The sources are asked
// one after another and share one array, so the filter at the end also removes repeats between
// sources. After a stop it returns without listing what it has gathered so far. With no source
// ticked the loop is skipped, and an empty list still goes to ListResults, which resets the
// controls.
void KeywordHarvester::HarvestKeywords(const std::string& keyword, const std::vector<std::string>& sources,
                                       int run) {
  TextArray suggestions;
  for (const std::string& item : sources) {
    if (!platform::CheckPoint()) return;
    session_.PostForRun(run, [this, status = "当前：正在从" + TextAfter(item, "]") + "获取关键词"] {
      platform::ui::SetText(controls_.status, status);
    });
    // "[1]百度搜索" gives source 1. The keyword is not stripped at this point; that is left to the
    // filter after the last source.
    FetchSuggestions(keyword, LeadingInt32(TextBetween(item, "[", "]")), suggestions);
    if (platform::StopRequested()) return;
    session_.PostForRun(run, [this] { controls_.progress->setValue(controls_.progress->value() + 1); });
  }
  // The filter boxes are read only now, so a box ticked while the sources are being asked still
  // counts. The array is shared and const: the batches hold on to it after this function has
  // returned, without copying it each time.
  auto listed = std::make_shared<const TextArray>(
      HarvestedKeywords(std::move(suggestions), {keyword, lettersOnly_, removeKeyword_}));
  session_.PostForRun(run, [this, run, listed] { ListResults(run, listed, 0); });
}

// Runs on the window thread and needs `first` to be no larger than the array, or the subtraction
// below would wrap. 2500 results take three calls, with `first` at 0, 1000 and 2000, adding 1000,
// 1000 and 500 rows; only the last call resets the controls.
void KeywordHarvester::ListResults(int run, const std::shared_ptr<const TextArray>& listed, size_t first) {
  if (!session_.IsCurrentRun(run)) return;  // stopped meanwhile
  const std::span<const std::string> rows(*listed);
  const size_t count = std::min(kRowsPerInsert, rows.size() - first);
  platform::ui::AddItems(controls_.results, rows.subspan(first, count));
  if (first + count < rows.size()) {
    // The next thousand is a call of its own, so the window thread serves its events in between.
    session_.PostNextTurn([this, run, listed, next = first + count] { ListResults(run, listed, next); });
    return;
  }
  // Offers the full row count, so a random pick with the number left alone takes every row, in
  // random order.
  platform::ui::SetText(controls_.randomCount, std::to_string(controls_.results->count()));
  controls_.progress->setValue(0);
  platform::ui::SetText(controls_.status, "当前：就绪");
  platform::ui::SetText(controls_.start, kStartCaption);
  busy_ = false;
}

void KeywordHarvester::SelectAllSources() {
  // clicked arrives after the box has changed, so this is the new state.
  const bool all = controls_.selectAll->isChecked();
  for (int row = 0; row < controls_.sources->count(); ++row) {
    platform::ui::SetItemChecked(controls_.sources, row, all);
  }
}

void KeywordHarvester::ShowJoined(const std::vector<std::string>& keywords) {
  const std::string joined = JoinKeywords(keywords);
  platform::ui::SetText(controls_.joined, joined);
  // The size is in bytes and includes the commas: "ab,cd" shows 5.
  platform::ui::SetText(controls_.joinedSize, "字数：" + std::to_string(joined.size()));
}

void KeywordHarvester::InsertAllKeywords() {
  std::vector<std::string> all;
  for (int row = 0; row < controls_.results->count(); ++row) {
    all.push_back(platform::ui::ItemText(controls_.results, row));
  }
  ShowJoined(all);
}

void KeywordHarvester::RandomPickKeywords() {
  std::mt19937 random(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
  // 50 asked of 20 rows gives 20, and a negative number gives 0. An empty list also gives 0, so
  // the loop below never draws from an empty range.
  const int wanted =
      std::clamp(LeadingInt32(platform::ui::Text(controls_.randomCount)), 0, controls_.results->count());
  std::vector<std::string> picks;
  for (int n = 0; n < wanted; ++n) {
    const int row = std::uniform_int_distribution<int>(0, controls_.results->count() - 1)(random);
    picks.push_back(platform::ui::ItemText(controls_.results, row));
    // Taking the row out keeps it from being drawn twice, and the list shrinks by each pick.
    // takeItem hands the item over to the caller, hence the delete.
    delete controls_.results->takeItem(row);
  }
  ShowJoined(picks);
}

void KeywordHarvester::CopyKeywordOutput() {
  platform::SetClipboardText(platform::ui::Text(controls_.joined));
}
