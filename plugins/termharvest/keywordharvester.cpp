#include "plugins/termharvest/keywordharvester.h"

#include "common/httprequest.h"
#include "platform/clipboard.h"
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "platform/ui/windowthread.h"
#include "plugins/contract/plugin.h"
#include "plugins/termharvest/keywordtexts.h"
#include "plugins/termharvest/suggestions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>

namespace {

constexpr std::string_view kSettingsSection = "2TermHarvest";
constexpr std::string_view kKeywordSection = "关键词采集";
constexpr std::string_view kKeywordKey = "搜素关键字";
constexpr std::string_view kStartCaption = "开始";
constexpr std::string_view kStopCaption = "停止";
// Results go into the list by the thousand: the view handles each insertion as a whole.
constexpr size_t kRowsPerInsert = 1000;

std::string JoinKeywords(const std::vector<std::string>& keywords) {
  std::string joined;
  for (const std::string& keyword : keywords) joined += (joined.empty() ? "" : ",") + keyword;
  return joined;
}

}  // namespace

KeywordHarvester::KeywordHarvester(QWidget* window) : QObject(window), window_(window) {}

KeywordHarvester::~KeywordHarvester() {
  worker_.Stop();
  worker_.Join();
}

QWidget* KeywordHarvester::Control(std::string_view name) const { return platform::ui::Find(window_, name); }

void KeywordHarvester::InitHarvestWindow() {
  LoadHttpSettings(kSettingsSection);
  keyword_ = Control("编辑框_关键词抓取_关键词");
  sources_ = platform::ui::Find<QListWidget>(window_, "选择列表框_关键词抓取_关键词来源");
  results_ = platform::ui::Find<QListWidget>(window_, "列表框_关键词抓取_输出列表");
  startButton_ = platform::ui::Find<QAbstractButton>(window_, "按钮开始");
  status_ = Control("标签_关键词抓取_抓取提示");
  progress_ = platform::ui::Find<QProgressBar>(window_, "进度条_关键词抓取_进度");
  randomCount_ = Control("编辑框_随机数量");
  // The list lays its rows out a batch at a time: all at once after each insertion, a hundred
  // thousand results held the window thread.
  results_->setLayoutMode(QListView::Batched);

  platform::ui::SetText(keyword_, platform::ReadIni(HostFolder + "\\setup.ini", kKeywordSection, kKeywordKey));
  for (std::string_view item : KeywordSourceItems) platform::ui::AddItem(sources_, item);
  for (int row = 0; row < sources_->count(); ++row) platform::ui::SetItemChecked(sources_, row, row != 1);

  auto watch = [this](std::string_view name, std::atomic<bool>& state) {
    auto* box = platform::ui::Find<QCheckBox>(window_, name);
    state = box->isChecked();
    connect(box, &QCheckBox::toggled, this, [&state](bool checked) { state = checked; });
  };
  watch("选择框_过滤中文", lettersOnly_);
  watch("选择框_关键词抓取_结果中去除关键字", removeKeyword_);

  auto onClick = [this](std::string_view name, void (KeywordHarvester::*handler)()) {
    connect(platform::ui::Find<QAbstractButton>(window_, name), &QAbstractButton::clicked, this,
            [this, handler] { (this->*handler)(); });
  };
  onClick("按钮开始", &KeywordHarvester::ToggleHarvest);
  onClick("选择框3", &KeywordHarvester::SelectAllSources);
  onClick("按钮3", &KeywordHarvester::InsertAllKeywords);
  onClick("按钮2", &KeywordHarvester::RandomPickKeywords);
  onClick("按钮1", &KeywordHarvester::CopyKeywordOutput);
}

void KeywordHarvester::ToggleHarvest() {
  if (platform::ui::Text(startButton_) == kStopCaption) {
    worker_.Stop();
    ++run_;  // nothing the stopped harvest posted shows any more
    platform::ui::SetText(startButton_, kStartCaption);
    progress_->setValue(0);
    platform::ui::SetText(status_, "状态：就绪。");
    busy_ = false;
    return;
  }
  if (busy_) return;
  // The harvest's first steps run here, so the caption reads Stop as soon as it has started.
  busy_ = true;
  results_->clear();
  platform::ui::SetText(startButton_, kStopCaption);
  platform::ui::SetText(Control("编辑框_关键词抓取_输出亚马逊"), "");
  const std::string keyword = platform::ui::Text(keyword_);
  std::vector<std::string> ticked;
  for (int row = 0; row < sources_->count(); ++row) {
    if (platform::ui::IsItemChecked(sources_, row)) ticked.push_back(platform::ui::ItemText(sources_, row));
  }
  // A range of 0 to 0 would turn the bar into a busy indicator.
  progress_->setRange(0, std::max<int>(ticked.size(), 1));
  progress_->setValue(0);
  const int run = ++run_;
  worker_.Start([this, keyword, ticked = std::move(ticked), run] { HarvestKeywords(keyword, ticked, run); });
  platform::WriteIni(HostFolder + "\\setup.ini", kKeywordSection, kKeywordKey, keyword);
}

void KeywordHarvester::PostForRun(int run, std::function<void()> change) {
  platform::ui::OnWindowThread(window_, [this, run, change = std::move(change)] {
    if (run_ == run) change();
  });
}

void KeywordHarvester::HarvestKeywords(const std::string& keyword, const std::vector<std::string>& sources,
                                       int run) {
  TextArray suggestions;
  for (const std::string& item : sources) {
    if (!platform::CheckPoint()) return;
    PostForRun(run, [this, status = "当前：正在从" + TextAfter(item, "]") + "获取关键词"] {
      platform::ui::SetText(status_, status);
    });
    FetchSuggestions(keyword, std::atoi(TextBetween(item, "[", "]").c_str()), suggestions);
    if (platform::StopRequested()) return;
    PostForRun(run, [this] { progress_->setValue(progress_->value() + 1); });
  }
  auto listed = std::make_shared<const TextArray>(
      HarvestedKeywords(std::move(suggestions), {keyword, lettersOnly_, removeKeyword_}));
  PostForRun(run, [this, run, listed] { ListResults(run, listed, 0); });
}

void KeywordHarvester::ListResults(int run, const std::shared_ptr<const TextArray>& listed, size_t first) {
  if (run_ != run) return;  // stopped meanwhile
  const std::span<const std::string> rows(*listed);
  const size_t count = std::min(kRowsPerInsert, rows.size() - first);
  platform::ui::AddItems(results_, rows.subspan(first, count));
  if (first + count < rows.size()) {
    // The next thousand is a call of its own, so the window thread serves its events in between.
    QTimer::singleShot(0, this, [this, run, listed, next = first + count] { ListResults(run, listed, next); });
    return;
  }
  platform::ui::SetText(randomCount_, std::to_string(results_->count()));
  progress_->setValue(0);
  platform::ui::SetText(status_, "当前：就绪");
  platform::ui::SetText(startButton_, kStartCaption);
  busy_ = false;
}

void KeywordHarvester::SelectAllSources() {
  const bool all = platform::ui::Find<QCheckBox>(window_, "选择框3")->isChecked();
  for (int row = 0; row < sources_->count(); ++row) platform::ui::SetItemChecked(sources_, row, all);
}

void KeywordHarvester::ShowJoined(const std::vector<std::string>& keywords) {
  const std::string joined = JoinKeywords(keywords);
  platform::ui::SetText(Control("编辑框_关键词抓取_输出亚马逊"), joined);
  platform::ui::SetText(Control("标签EX字数"), "字数：" + std::to_string(joined.size()));
}

void KeywordHarvester::InsertAllKeywords() {
  std::vector<std::string> all;
  for (int row = 0; row < results_->count(); ++row) all.push_back(platform::ui::ItemText(results_, row));
  ShowJoined(all);
}

void KeywordHarvester::RandomPickKeywords() {
  std::mt19937 random(static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
  const int wanted = std::clamp(std::atoi(platform::ui::Text(randomCount_).c_str()), 0, results_->count());
  std::vector<std::string> picks;
  for (int n = 0; n < wanted; ++n) {
    const int row = std::uniform_int_distribution<int>(0, results_->count() - 1)(random);
    picks.push_back(platform::ui::ItemText(results_, row));
    delete results_->takeItem(row);
  }
  ShowJoined(picks);
}

void KeywordHarvester::CopyKeywordOutput() {
  platform::SetClipboardText(platform::ui::Text(Control("编辑框_关键词抓取_输出亚马逊")));
}
