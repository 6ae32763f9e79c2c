#include "tests/main/startup/startup_fixture.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>

#include <filesystem>
#include <fstream>

using namespace configtest;
using testsupport::Readable;

namespace {

TEST_F(StartUpTest, FirstRunAsksForTheShortcutBeforeAnyWindowAndLogsEveryStep) {
  bool loadingWindowSeen = true;
  Answer([&] {
    loadingWindowSeen = window->Loading().Current() != nullptr;
    return platform::BoxAnswer::Yes;
  });
  platform::CreateFolder(home.path().toStdString() + "/Desktop");
  window->StartUp();
  ASSERT_FALSE(platform::ShownMessageBoxes().empty());
  EXPECT_EQ(Shown()[0], Readable("是否在桌面创建快方式？"));
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::YesNo);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Information);
  EXPECT_FALSE(loadingWindowSeen);
  EXPECT_TRUE(platform::PathExists(home.path().toStdString() + "/Desktop/VelmoraTradelark2016.desktop"));

  EXPECT_EQ(RunLogTexts(), (std::vector<std::string>{Readable("程序运行"), Readable("连接服务器成功"),
                                                     Readable("初始化Pug完成"), Readable("组件初始化完成")}));
  EXPECT_EQ(Requested(), std::vector<std::string>{kPrimary});
  EXPECT_EQ(window->Loading().Current(), nullptr);
  EXPECT_TRUE(window->Config().Watchdog().StartupFinished());
  EXPECT_FALSE(Exited());
  EXPECT_EQ(Readable(platform::ui::Text(platform::ui::Find(window.get(), "标签EX版本信息"))), Readable("版本:20163223"));
  QApplication::processEvents();
  EXPECT_EQ(Readable(platform::ui::Find<platform::ui::SkinFrame>(window.get(), "窗口EX1")->Title()), Readable("远程标题"));
  EXPECT_EQ(platform::ui::Find<platform::ui::Timer>(window.get(), "时钟_远程刷新配置")->Period(), 600000);
  auto* tools = platform::ui::Find<QListWidget>(window.get(), "列表框EX_菜单");
  EXPECT_EQ(tools->count(), 2);
  EXPECT_EQ(tools->currentRow(), 0);
  EXPECT_EQ(window->Plugins().CurrentToolText(), "      首   页");
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(StartUpTest, LaterRunsDoNotAsk) {
  platform::WriteWholeFile(folder.file("rz.log"), "old entries");
  window->StartUp();
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  EXPECT_EQ(RunLogTexts().front(), Readable("程序运行"));
  EXPECT_EQ(RunLogTexts().size(), 4u);
}

// The window thread is held by each step (the configuration download first), so a status the
// loading window only got told about, without painting it, never reaches the screen.
TEST_F(StartUpTest, LoadingWindowPaintsEachStatusBeforeItsStepRuns) {
  class PaintedStatus : public QObject {
   public:
    std::vector<std::string> texts;
    bool eventFilter(QObject* object, QEvent* event) override {
      auto* label = qobject_cast<QLabel*>(object);
      if (event->type() == QEvent::Paint && label && qobject_cast<LoadingWindow*>(label->window()) &&
          platform::ui::ControlName(label) == "标签EX1") {
        const std::string text = Readable(platform::ui::Text(label));
        if (texts.empty() || texts.back() != text) texts.push_back(text);
      }
      return false;
    }
  } painted;
  qApp->installEventFilter(&painted);
  platform::WriteWholeFile(folder.file("rz.log"), "");
  window->StartUp();
  qApp->removeEventFilter(&painted);
  EXPECT_EQ(painted.texts, (std::vector<std::string>{Readable("正在载入"), Readable("正在载入运行数据..."),
                                                     Readable("正在加载程序关键模块...")}));
}

// A 自动运行 file on a server that sends a byte at a time keeps no part of start-up waiting:
// the load ends, no watchdog restarts the program, and the file arrives afterwards.
TEST_F(StartUpTest, SlowAutoRunFileDoesNotHoldStartUp) {
  window->Config().Watchdog().SetDelay(std::chrono::milliseconds(800));
  platform::WriteWholeFile(folder.file("rz.log"), "");
  const std::string file(20, 'x');
  Serve(kPrimary, Served(ConfigText("", "<托管URL>0</托管URL><通用配置><自动运行>" + server.address() +
                                            "/tool</自动运行></通用配置>")));
  Trickle("/tool", file, std::chrono::milliseconds(100));
  window->StartUp();
  EXPECT_TRUE(window->Config().Watchdog().StartupFinished());
  EXPECT_EQ(window->Loading().Current(), nullptr);
  EXPECT_EQ(RunLogTexts().back(), Readable("组件初始化完成"));
  EXPECT_TRUE(window->Config().Update().AutoRunFetchRunning());
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !window->Config().Update().AutoRunFetchRunning(); }));
  EXPECT_EQ(platform::ReadWholeFile(folder.file("temp\\temp")), file);
  EXPECT_TRUE(Calls().empty());  // no restart
}

// A program folder whose name GBK cannot hold is the program folder all the same: its run log,
// settings and plug-ins are found there.
TEST_F(StartUpTest, RunsFromAFolderWhoseNameGbkLacks) {
  namespace fs = std::filesystem;
  const std::string native = platform::NativePath(folder.path()) + u8"/한글";
  ASSERT_TRUE(fs::create_directory(native));
  for (const char* name : {"setup.ini", "plug"})
    fs::copy(platform::NativePath(folder.file(name)), native + "/" + name, fs::copy_options::recursive);
  ASSERT_TRUE(platform::WriteWholeFile(folder.file("rz.log"), "old"));
  fs::rename(platform::NativePath(folder.file("rz.log")), native + "/rz.log");
  platform::SetNativeProgramFolder(native);
  window->StartUp();
  platform::SetProgramFolder(folder.path());
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  EXPECT_EQ(Requested(), std::vector<std::string>{kPrimary});
  EXPECT_EQ(platform::ui::Find<QListWidget>(window.get(), "列表框EX_菜单")->count(), 2);
  EXPECT_FALSE(Exited());
  EXPECT_TRUE(fs::is_regular_file(native + "/RunSetup.vmc"));
  std::ifstream log(native + "/rz.log", std::ios::binary);
  const std::string entries{std::istreambuf_iterator<char>(log), {}};
  EXPECT_NE(entries.find("组件初始化完成"), std::string::npos);
  EXPECT_EQ(entries.find("old"), std::string::npos);
  for (const auto& entry : fs::directory_iterator(platform::NativePath(folder.path())))
    EXPECT_TRUE(entry.path().filename() == u8"한글" || entry.path().filename() == "setup.ini" ||
                entry.path().filename() == "plug") << entry.path();
}

TEST_F(StartUpTest, SecondInstanceEndsAtOnce) {
  ASSERT_TRUE(platform::TakeInstanceName(kInstanceEventName));
  platform::ReleaseInstanceName(kInstanceEventName);
  ASSERT_TRUE(platform::TakeInstanceName(kInstanceEventName));  // now held, as by a first instance
  window->StartUp();
  EXPECT_EQ(Shown(), std::vector<std::string>{Readable("只能打开一个VelmoraTradelark！")});
  EXPECT_TRUE(Exited());
  EXPECT_FALSE(platform::PathExists(folder.file("rz.log")));
}

TEST_F(StartUpTest, RefusesToRunInsideAnArchiveToolsFolder) {
  QTemporaryDir extracted(QDir::tempPath() + "/.fr-XXXXXX");
  ASSERT_TRUE(extracted.isValid());
  platform::SetProgramFolder(platform::SystemPath(extracted.path().toStdString()));
  window->StartUp();
  EXPECT_EQ(Shown(), std::vector<std::string>{Readable("非常抱歉 亲，本软件不支持在压缩包内直接打开，麻烦您解压出来再打开~")});
  EXPECT_TRUE(Exited());
  EXPECT_TRUE(Requested().empty());
  platform::SetProgramFolder(folder.path());
}

TEST_F(StartUpTest, LoadingWindowCannotBeClosedButItsButtonEndsTheProgram) {
  window->Loading().Show();
  LoadingWindow* loading = window->Loading().Current();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->size(), QSize(700, 400));
  EXPECT_EQ(Readable(platform::ui::Text(platform::ui::Find(loading, "标签EX1"))), Readable("正在载入"));
  EXPECT_EQ(window->Loading().MessageOwner(), loading);
  EXPECT_FALSE(loading->close());
  EXPECT_TRUE(loading->isVisible());
  EXPECT_FALSE(Exited());
  platform::ui::Find<QAbstractButton>(loading, "按钮6")->click();
  EXPECT_TRUE(Exited());
  window->Loading().Destroy();
  EXPECT_EQ(window->Loading().MessageOwner(), nullptr);
}

}  // namespace
