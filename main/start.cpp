#include "main/start.h"

#include "common/messages.h"
#include "common/processquery.h"
#include "main/favorites.h"
#include "main/instance.h"
#include "main/loadingwindow.h"
#include "main/mainwindow.h"
#include "main/notes.h"
#include "main/pluginhost.h"
#include "main/remoteconfig.h"
#include "main/restart.h"
#include "main/shortcut.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/browserbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"
#include "platform/ui/windowthread.h"


#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>


namespace {

constexpr std::string_view kRefreshTimerName = "时钟_远程刷新配置";

std::string RunLogPath() { return platform::ProgramFolder() + "\\rz.log"; }

// Lets window messages run for a while, as the platform's wait does.
void WaitProcessingMessages(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// The configuration refresh timer of MainWindow; made on first use.
platform::ui::Timer* RefreshTimer(MainWindow* window) {
  if (auto* timer = platform::ui::Find<platform::ui::Timer>(window, kRefreshTimerName)) return timer;
  auto* timer = qobject_cast<platform::ui::Timer*>(
      platform::ui::AddControl(window, {std::string(kRefreshTimerName), platform::ui::Kind::Timer}));
  QObject::connect(timer, &QTimer::timeout, window, &OnConfigRefreshTimer);
  return timer;
}

}  // namespace

void StartUp() {
  if (!EnsureSingleInstance(kInstanceEventName, true, "只能打开一个VelmoraTradelark！", 64)) return;
  if (platform::IsArchiveToolFolder(platform::ProgramFolder())) {
    ShowMessage("非常抱歉 亲，本软件不支持在压缩包内直接打开，麻烦您解压出来再打开~");
    platform::ExitProcess(0);
    return;
  }
  if (!platform::PathExists(RunLogPath()) && ShowMessage("是否在桌面创建快方式？", 4) == 5) {
    CreateDesktopShortcut("VelmoraTradelark2016", ModulePathOfProcess(CurrentProcessId()), {}, {}, 0,
                          "VelmoraTradelark，亚马逊卖家的必备工具");
  }
  platform::DeleteFile(RunLogPath());
  WriteRunLog("程序运行");

  ShowLoadingWindow();
  MainWindow* window = MainWindow::Instance();
  if (window) {
    RefreshTimer(window);
    platform::ui::SetText(platform::ui::Find(window, "标签EX版本信息"), "版本:20163223");
    window->setWindowTitle(platform::ToQString("VelmoraTradelark2016"));
  }
  SetLoadingStatus("正在载入运行数据...");

  LoadRemoteConfig(PrimaryConfigAddress());
  WriteRunLog("连接服务器成功");
  SetLoadingStatus("正在加载程序关键模块...");
  LoadPlugins();
  WriteRunLog("初始化Pug完成");
  BuildHomePage();
  WriteRunLog("组件初始化完成");
  WaitProcessingMessages(500);
  DestroyLoadingWindow();
  StartupFinished = 1;
}

void BuildHomePage() {
  BuildFavoritesBar();
  ListNotes();
  MainWindow* window = MainWindow::Instance();
  if (!window) return;
  QWidget* frame = platform::ui::Find(window, "图片框_浏览框");
  QWidget* browser = platform::ui::Find(window, "超文本浏览框1");
  if (frame && browser) {
    browser->setGeometry(-2, -2, frame->width() + 50, frame->height() + 50);
    frame->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
    browser->raise();
  }
  CurrentToolText = "      首   页";
  if (auto* tools = platform::ui::Find<QListWidget>(window, "列表框EX_菜单"); tools && tools->count() > 0) {
    const QSignalBlocker quiet(tools);  // marking the entry is no pick
    tools->setCurrentRow(0);
  }
  if (QWidget* home = platform::ui::Find(window, "外形框_首页")) home->update();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void ApplyConfigDisplay(const RemoteConfig& config) {
  platform::ui::OnWindowThread([config] {
    MainWindow* window = MainWindow::Instance();
    if (!window) return;
    if (!config.homePage.empty())
      if (auto* browser = platform::ui::Find<platform::ui::BrowserBox>(window, "超文本浏览框1"))
        browser->Navigate(config.homePage);
    if (!config.title.empty())
      if (auto* frame = platform::ui::Find<platform::ui::SkinFrame>(window, "窗口EX1")) frame->SetTitle(config.title);
    RefreshTimer(window)->SetPeriod(ConfigRefreshPeriod(config.refreshPeriod));
  });
}

int ConfigRefreshPeriod(std::string_view configured) {
  constexpr int kShortestPeriod = 10000;
  const int period = TruncatedNumber(configured);
  return period > 0 ? std::max(period, kShortestPeriod) : period;
}
