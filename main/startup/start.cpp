#include "main/startup/start.h"

#include "common/messages.h"
#include "common/processquery.h"
#include "main/config/remoteconfig.h"
#include "main/home/favorites.h"
#include "main/home/notes.h"
#include "main/host/pluginhost.h"
#include "main/startup/instance.h"
#include "main/startup/loadingwindow.h"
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
#include <QSignalBlocker>
#include <QThread>

namespace {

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

StartUpRoutine::StartUpRoutine(QWidget* window, const StartUpControls& controls, const StartUpFeatures& features)
    : window_(window), controls_(controls), features_(features) {}

void StartUpRoutine::StartUp() {
  if (!EnsureSingleInstance(kInstanceEventName, true, "只能打开一个VelmoraTradelark！", platform::BoxIcon::Information)) return;
  if (platform::IsArchiveToolFolder(platform::ProgramFolder())) {
    ShowMessage("非常抱歉 亲，本软件不支持在压缩包内直接打开，麻烦您解压出来再打开~");
    platform::ExitProcess(0);
    return;
  }
  if (!platform::PathExists(RunLogPath()) && ShowMessage("是否在桌面创建快方式？", platform::BoxButtons::YesNo) == platform::BoxAnswer::Yes) {
    CreateDesktopShortcut(kProgramTitle, ModulePathOfProcess(CurrentProcessId()), {}, {}, 0,
                          "VelmoraTradelark，亚马逊卖家的必备工具");
  }
  platform::DeleteFile(RunLogPath());
  WriteRunLog("程序运行");

  LoadingScreen& loading = features_.loading;
  loading.Show();
  platform::ui::SetText(controls_.versionLine, "版本:" + std::string(kProgramVersion));
  window_->setWindowTitle(platform::ToQString(kProgramTitle));
  loading.SetStatus("正在载入运行数据...");

  features_.config.Load(PrimaryConfigAddress());
  WriteRunLog("连接服务器成功");
  loading.SetStatus("正在加载程序关键模块...");
  features_.plugins.LoadPlugins();
  WriteRunLog("初始化Pug完成");
  BuildHomePage();
  WriteRunLog("组件初始化完成");
  WaitProcessingMessages(500);
  loading.Destroy();
  features_.config.Watchdog().SetStartupFinished(true);
}

void StartUpRoutine::BuildHomePage() {
  features_.favorites.Build();
  features_.notes.ListNotes();
  QWidget* frame = controls_.browserFrame;
  QWidget* browser = controls_.browser;
  browser->setGeometry(-2, -2, frame->width() + 50, frame->height() + 50);
  frame->setStyleSheet(QStringLiteral("background-color: #ffffff;"));
  browser->raise();
  features_.plugins.SetCurrentToolText("      首   页");
  if (QListWidget* tools = controls_.toolList; tools->count() > 0) {
    const QSignalBlocker quiet(tools);  // marking the entry is no pick
    tools->setCurrentRow(0);
  }
  controls_.homePanel->update();
  window_->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
