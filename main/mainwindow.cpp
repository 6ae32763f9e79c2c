#include "main/mainwindow.h"

#include "common/codepage.h"
#include "common/messages.h"
#include "main/config/settings.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/browserbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/logo.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

using platform::ui::Kind;

namespace {

constexpr int kHeaderHeight = 60;
const QRect kToolListPlace(0, kHeaderHeight, 196, kMainWindowHeight - kHeaderHeight);
const QRect kHomePagePlace(200, 64, 866, 589);

std::vector<platform::ui::ControlSpec> MainWindowTable() {
  const std::string home = "外形框_首页";
  const std::string sites = "外形框EX_自定义网址";
  std::vector<platform::ui::ControlSpec> controls = {
      {"窗口EX1", Kind::SkinFrame, {0, 0, kMainWindowWidth, kHeaderHeight}, std::string(kProgramTitle)},
      {"图片框EX6", Kind::PictureBox, {14, 12, 36, 36}, "", "", "logo"},
      {"编辑框EX_搜索", Kind::EditBox, {330, 14, 400, 32}, "", "", "search"},
      {"超级按钮EX1", Kind::SuperButton, {734, 14, 56, 32}, "", "", "searchButton"},
      {"列表框EX_菜单", Kind::ListBox, kToolListPlace, "", "", "sidebar"},
      {home, Kind::Panel, kHomePagePlace, "", "", "page"},
      {"标签EX累计生成1", Kind::Label, {16, 10, 200, 26}, "常用导航", home, "heading"},
      {"按钮3", Kind::Button, {770, 8, 80, 30}, "自定义", home},
  };
  for (int slot = 0; slot < 8; ++slot) {
    static const char* const captions[] = {"官方网站",   "美国亚马逊",   "英国亚马逊", "日本亚马逊",
                                           "中国亚马逊", "美国卖家后台", "自定义网站", "自定义网站"};
    controls.push_back({"超级按钮_网址" + std::to_string(slot + 1), Kind::SuperButton,
                        {16 + (slot % 4) * 210, 46 + (slot / 4) * 54, 202, 46}, captions[slot], home,
                        "favorite"});
  }
  const std::vector<platform::ui::ControlSpec> rest = {
      {"编辑框_搜索", Kind::EditBox, {16, 162, 722, 36}, "", home, "search"},
      {"按钮2", Kind::Button, {746, 162, 104, 36}, "百度搜素", home, "primary"},
      {"图片框_浏览框", Kind::PictureBox, {16, 214, 560, 359}, "", home, "card"},
      {"超文本浏览框1", Kind::Custom, {-2, -2, 610, 409}, "", "图片框_浏览框", nullptr, 0,
       [](QWidget* parent) { return new platform::ui::BrowserBox(parent); }},
      {"标签EX累计生成3", Kind::Label, {592, 214, 200, 26}, "记事本", home, "heading"},
      {"编辑框_新建", Kind::EditBox, {592, 248, 258, 30}, "", home},
      {"按钮5", Kind::Button, {592, 286, 84, 30}, "新建记事", home, "primary"},
      {"按钮4", Kind::Button, {679, 286, 84, 30}, "定位", home},
      {"按钮6", Kind::Button, {766, 286, 84, 30}, "删除", home},
      {"列表框EX2", Kind::ListBox, {592, 324, 258, 249}, "", home},
      {sites, Kind::Panel, {16, 46, 834, 264}, "", home, "card"},
      {"标签EX1", Kind::Label, {16, 12, 200, 24}, "网址：", sites},
      {"编辑框_网址", Kind::MultiLineEdit, {16, 40, 802, 168}, "", sites},
      {"标签EX3", Kind::Label, {16, 220, 640, 30},
       "最多8行 每行格式为： 网站名称|网站网址 中间用“|”分隔", sites, "hint"},
      {"按钮1", Kind::Button, {718, 218, 100, 32}, "确定", sites, "primary"},
      {"外形框EX1", Kind::Panel, {0, 0, 834, 264}, "", sites, "overlay"},
      {"标签EX网址_状态", Kind::Label, {0, 110, 834, 40}, "请稍候，正在载入网站相关信息...", "外形框EX1",
       "status"},
      {"标签EX版本信息", Kind::Label, {206, 656, 400, 22}, "Ver:", "", "footer"},
      {"时钟1", Kind::Timer, {}, "", "", nullptr, 8000},
      {"时钟_远程刷新配置", Kind::Timer},
  };
  controls.insert(controls.end(), rest.begin(), rest.end());
  return controls;
}

QImage MagnifierPicture() {
  QImage image(40, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
  p.drawEllipse(QPointF(17, 17), 10, 10);
  p.drawLine(QPointF(25, 25), QPointF(34, 34));
  p.end();
  return image.scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

using platform::ui::Require;

// The words as UTF-8, every byte percent-encoded: "#", "&", "+" and "%" are words too.
std::string SearchWords(const QLineEdit* box) { return UrlEncode(platform::ui::Text(box), true); }

// Builds the window from its table and finds the controls its code works with.
MainWindowControls BuildMainWindow(QWidget* window) {
  platform::ui::BuildWindow(window, kProgramTitle, {kMainWindowWidth, kMainWindowHeight}, MainWindowTable());
  // Controls that several features work with.
  auto* const frame = Require<platform::ui::SkinFrame>(window, "窗口EX1");
  auto* const toolList = Require<QListWidget>(window, "列表框EX_菜单");
  auto* const homePanel = Require<QFrame>(window, "外形框_首页");
  auto* const browserFrame = Require<QLabel>(window, "图片框_浏览框");
  auto* const browser = Require<platform::ui::BrowserBox>(window, "超文本浏览框1");
  FavoritesControls favorites = {
      .siteButtons = {},
      .sitesPanel = Require<QFrame>(window, "外形框EX_自定义网址"),
      .sitesBox = Require<QPlainTextEdit>(window, "编辑框_网址"),
      .save = Require<QAbstractButton>(window, "按钮1"),
      .toggle = Require<QAbstractButton>(window, "按钮3"),
      .overlay = Require<QFrame>(window, "外形框EX1"),
      .status = Require<QLabel>(window, "标签EX网址_状态"),
  };
  for (int slot = 1; slot <= kFavoriteSlots; ++slot)
    favorites.siteButtons[slot - 1] = Require<QToolButton>(window, "超级按钮_网址" + std::to_string(slot));
  return {
      .frame = frame,
      .marketplaceSearch = Require<QToolButton>(window, "超级按钮EX1"),
      .marketplaceWords = Require<QLineEdit>(window, "编辑框EX_搜索"),
      .webSearch = Require<QAbstractButton>(window, "按钮2"),
      .webWords = Require<QLineEdit>(window, "编辑框_搜索"),
      .toolList = toolList,
      .favorites = favorites,
      .notes = {
          .nameBox = Require<QLineEdit>(window, "编辑框_新建"),
          .list = Require<QListWidget>(window, "列表框EX2"),
          .create = Require<QAbstractButton>(window, "按钮5"),
          .locate = Require<QAbstractButton>(window, "按钮4"),
          .remove = Require<QAbstractButton>(window, "按钮6"),
          .timer = Require<QTimer>(window, "时钟1"),
      },
      .host = {
          .toolList = toolList,
          .homePanel = homePanel,
          .browserFrame = browserFrame,
      },
      .display = {
          .browser = browser,
          .frame = frame,
          .refreshTimer = Require<platform::ui::Timer>(window, "时钟_远程刷新配置"),
      },
      .start = {
          .versionLine = Require<QLabel>(window, "标签EX版本信息"),
          .browserFrame = browserFrame,
          .browser = browser,
          .toolList = toolList,
          .homePanel = homePanel,
      },
  };
}

}  // namespace

MainWindow::MainWindow()
    : controls_(BuildMainWindow(this)),
      display_(controls_.display),
      config_(loading_, &display_),
      favorites_(controls_.favorites),
      notes_(this, controls_.notes),
      host_(this, controls_.host, config_.Watchdog()),
      start_(this, controls_.start, {loading_, config_, host_, favorites_, notes_}) {
  SetDefaultMessageOwner(this);

  platform::ui::SetPicture(Require<QLabel>(this, "图片框EX6"), ProductLogo(36));
  QToolButton* search = controls_.marketplaceSearch;
  platform::ui::SetPicture(search, MagnifierPicture());
  search->setToolButtonStyle(Qt::ToolButtonIconOnly);
  controls_.frame->SetTitleIndent(60);
  controls_.favorites.sitesPanel->hide();
  controls_.favorites.overlay->hide();
  QListWidget* toolList = controls_.toolList;
  toolList->setIconSize(QSize(28, 28));
  toolList->setFocusPolicy(Qt::NoFocus);

  connect(controls_.frame, &platform::ui::SkinFrame::buttonClicked, this, &MainWindow::OnSkinWindowEvent);
  connect(search, &QToolButton::clicked, this, &MainWindow::SearchMarketplace);
  connect(controls_.marketplaceWords, &QLineEdit::returnPressed, this, &MainWindow::SearchMarketplace);
  connect(controls_.webSearch, &QAbstractButton::clicked, this, &MainWindow::WebSearch);
  connect(controls_.webWords, &QLineEdit::returnPressed, this, &MainWindow::WebSearch);
  connect(controls_.display.refreshTimer, &QTimer::timeout, this, [this] { config_.OnRefreshTimer(); });

  // A pick is a change of the current entry, or a click on the entry that is current already.
  // Every press starts afresh, so a press released off its entry leaves no change behind.
  toolList->viewport()->installEventFilter(this);
  connect(toolList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row < 0) return;
    selectionHandled_ = true;
    host_.OnToolListSelect(row + 1);
  });
  connect(toolList, &QListWidget::itemClicked, this, [this, toolList](QListWidgetItem* item) {
    if (std::exchange(selectionHandled_, false)) return;
    host_.OnToolListSelect(toolList->row(item) + 1);
  });
}

MainWindow::~MainWindow() {
  // Background work ends while every control still lives, and what it posted is dropped.
  favorites_.Close();
  config_.Close();
  if (DefaultMessageOwner() == this) SetDefaultMessageOwner(nullptr);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) selectionHandled_ = false;
  return QWidget::eventFilter(watched, event);
}

// The window never closes by itself: the program ends only through the Yes answer.
void MainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  ConfirmExit();
}

void MainWindow::ConfirmExit() {
  if (ShowMessage("您真的要退出 Tradelark 吗？", platform::BoxButtons::YesNo, this) ==
      platform::BoxAnswer::Yes)
    platform::ExitProcess(0);
}

void MainWindow::OnSkinWindowEvent(int buttonCode) {
  if (buttonCode == platform::ui::SkinFrame::kCloseCode) ConfirmExit();
  else if (buttonCode == platform::ui::SkinFrame::kMinimiseCode)
    setWindowState(windowState() | Qt::WindowMinimized);
}

void MainWindow::SearchMarketplace() {
  platform::OpenWithShell(MarketplaceUsAddress() +
                              "/s/ref=nb_sb_noss_2?url=search-alias%3Daps&field-keywords=" +
                              SearchWords(controls_.marketplaceWords),
                          "open");
}

void MainWindow::WebSearch() {
  platform::OpenWithShell(WebSearchAddress() + "/s?wd=" + SearchWords(controls_.webWords), "open");
}
