#include "main/startup/start.h"

#include "common/messages.h"
#include "common/processquery.h"
#include "main/config/configdisplay.h"
#include "main/config/remoteconfig.h"
#include "main/mainwindow.h"
#include "main/startup/instance.h"
#include "main/startup/loadingwindow.h"
#include "main/startup/restart.h"
#include "main/startup/shortcut.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QThread>

namespace {

// The program's window: handed over by ConnectStartUp.
QPointer<MainWindow> startWindow;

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

}  // namespace

void ConnectStartUp(MainWindow* window) { startWindow = window; }

void StartUp() {
  if (!EnsureSingleInstance(kInstanceEventName, true, "只能打开一个VelmoraTradelark！", 64)) return;
  if (platform::IsArchiveToolFolder(platform::ProgramFolder())) {
    ShowMessage("非常抱歉 亲，本软件不支持在压缩包内直接打开，麻烦您解压出来再打开~");
    platform::ExitProcess(0);
    return;
  }
  if (!platform::PathExists(RunLogPath()) && ShowMessage("是否在桌面创建快方式？", 4) == 5) {
    CreateDesktopShortcut(kProgramTitle, ModulePathOfProcess(CurrentProcessId()), {}, {}, 0,
                          "VelmoraTradelark，亚马逊卖家的必备工具");
  }
  platform::DeleteFile(RunLogPath());
  WriteRunLog("程序运行");

  ShowLoadingWindow();
  QWidget* window = startWindow.data();
  if (window) {
    ConfigRefreshTimer();
    platform::ui::SetText(platform::ui::Find(window, "标签EX版本信息"), "版本:" + std::string(kProgramVersion));
    window->setWindowTitle(platform::ToQString(kProgramTitle));
  }
  SetLoadingStatus("正在载入运行数据...");

  LoadRemoteConfig(PrimaryConfigAddress());
  WriteRunLog("连接服务器成功");
  SetLoadingStatus("正在加载程序关键模块...");
  if (MainWindow* window = startWindow.data()) window->Plugins().LoadPlugins();
  WriteRunLog("初始化Pug完成");
  BuildHomePage();
  WriteRunLog("组件初始化完成");
  WaitProcessingMessages(500);
  DestroyLoadingWindow();
  StartupFinished = 1;
}

void BuildHomePage() {
  MainWindow* window = startWindow.data();
  if (!window) return;
  window->Favorites().Build();
  window->Notes().ListNotes();
  QWidget* frame = platform::ui::Find(window, "图片框_浏览框");
  QWidget* browser = platform::ui::Find(window, "超文本浏览框1");
  if (frame && browser) {
    browser->setGeometry(-2, -2, frame->width() + 50, frame->height() + 50);
    frame->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
    browser->raise();
  }
  window->Plugins().SetCurrentToolText("      首   页");
  if (auto* tools = platform::ui::Find<QListWidget>(window, "列表框EX_菜单"); tools && tools->count() > 0) {
    const QSignalBlocker quiet(tools);  // marking the entry is no pick
    tools->setCurrentRow(0);
  }
  if (QWidget* home = platform::ui::Find(window, "外形框_首页")) home->update();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
