#include "main/startup/restart.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "tests/support/program_folder.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace {

class Restart : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    platform::SetShellHook([this](const platform::ShellCall& call) {
      std::lock_guard lock(mutex);
      calls.push_back(call);
      return true;
    });
  }
  void TearDown() override {
    watchdog.StopAll();
    platform::SetShellHook(nullptr);
  }
  std::vector<platform::ShellCall> Calls() {
    std::lock_guard lock(mutex);
    return calls;
  }
  bool WaitForCalls(size_t count, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Calls().size() < count && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
    return Calls().size() >= count;
  }

  std::mutex mutex;
  std::vector<platform::ShellCall> calls;
  ConfigWatchdog watchdog;
};

TEST_F(Restart, ScriptWaitsStartsTheQuotedProgramAndDeletesItself) {
  EXPECT_EQ(RestartScriptText(2, "/opt/a b/it's $HOME/TradelarkMain"),
            "#!/bin/sh\nsleep 2\n'/opt/a b/it'\\''s $HOME/TradelarkMain' >/dev/null 2>&1 &\nrm -f -- \"$0\"\n");
}

TEST_F(Restart, ScriptRunsAProgramWhoseNameNeedsQuoting) {
  const std::string folder = platform::NativePath(this->folder.path() + "\\程序 $x 'q' \"d\"");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  const std::string program = folder + "/run me";
  const std::string marker = folder + "/started";
  ASSERT_TRUE(platform::WriteWholeFile(platform::SystemPath(program), "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n"));
  ::chmod(program.c_str(), 0755);
  const std::string script = folder + "/Restart.bat";
  ASSERT_TRUE(platform::WriteWholeFile(platform::SystemPath(script), RestartScriptText(1, program)));
  ASSERT_EQ(QProcess::execute("/bin/sh", {QString::fromStdString(script)}), 0);
  EXPECT_FALSE(platform::PathExists(platform::SystemPath(script)));
  const auto end = std::chrono::steady_clock::now() + 5s;
  while (!platform::PathExists(platform::SystemPath(marker)) && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  EXPECT_TRUE(platform::PathExists(platform::SystemPath(marker)));
}

TEST_F(Restart, WritesTheScriptStartsItAndEndsTheProcess) {
  struct Case { int wait; const char* sleepLine; };
  for (const Case& c : {Case{0, "sleep 2\n"}, Case{-5, "sleep 2\n"}, Case{1, "sleep 1\n"}, Case{7, "sleep 7\n"}}) {
    calls.clear();
    RestartProgram(c.wait);
    const std::string script = platform::ReadWholeFile(folder.file("Restart.bat"));
    EXPECT_NE(script.find(c.sleepLine), std::string::npos) << c.wait;
    EXPECT_NE(script.find(platform::NativePath(platform::ProcessProgramFile(0))), std::string::npos);
    const auto recorded = Calls();
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[0].kind, "start");
    EXPECT_EQ(recorded[0].target, "/bin/sh");
    ASSERT_EQ(recorded[0].arguments.size(), 1u);
    EXPECT_EQ(platform::NativePath(recorded[0].arguments[0]), platform::NativePath(folder.file("Restart.bat")));
    EXPECT_EQ(recorded[1].kind, "exit");
    EXPECT_EQ(recorded[1].target, "0");
  }
}

TEST_F(Restart, AnUnwrittenScriptIsReportedAndTheProgramKeepsRunning) {
  platform::ClearShownMessageBoxes();
  platform::SetMessageBoxScript([](const platform::MessageBoxCall&) { return platform::BoxAnswer::Ok; });
  ASSERT_TRUE(platform::CreateFolder(folder.file("Restart.bat")));  // stands where the script goes
  RestartProgram();
  platform::SetMessageBoxScript(nullptr);
  EXPECT_TRUE(Calls().empty());  // nothing started, and the program is not ended
  const auto boxes = platform::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "无法写入重启脚本：" + folder.file("Restart.bat") + "，程序无法自动重新启动。");
  EXPECT_EQ(boxes[0].buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(boxes[0].icon, platform::BoxIcon::Stop);
  EXPECT_TRUE(platform::FolderExists(folder.file("Restart.bat")));
}

TEST_F(Restart, WatchdogRestartsAnUnfinishedStartOnly) {
  watchdog.SetDelay(150ms);
  watchdog.SetStartupFinished(false);
  watchdog.Start();
  ASSERT_TRUE(WaitForCalls(2, 5s));
  EXPECT_EQ(Calls()[0].kind, "start");
  EXPECT_EQ(Calls()[1].kind, "exit");

  calls.clear();
  watchdog.Start();
  watchdog.SetStartupFinished(true);
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(Calls().empty());

  watchdog.SetStartupFinished(false);
  const WatchdogHandle stopped = watchdog.Start();
  EXPECT_TRUE(watchdog.Stop(stopped));
  EXPECT_FALSE(watchdog.Stop(stopped));
  std::this_thread::sleep_for(400ms);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(Restart, WatchdogDoesNotCountTimeWhileAQuestionIsOnScreen) {
  watchdog.SetDelay(300ms);
  watchdog.SetStartupFinished(false);
  watchdog.Start();
  watchdog.WhilePaused([&] {  // the user reads for longer than the delay
    std::this_thread::sleep_for(700ms);
    EXPECT_TRUE(Calls().empty());
    return platform::BoxAnswer::Ok;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(Calls().empty());  // the load had used only part of its time before the question
  ASSERT_TRUE(WaitForCalls(2, 5s));  // a load that then hangs is still caught
}

}  // namespace
