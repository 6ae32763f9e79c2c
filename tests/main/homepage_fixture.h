#pragma once
// The home page's controls in a window of their own, with the shell and message boxes recorded.
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "tests/support/program_folder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace homepagetest {

using platform::ui::Find;
using platform::ui::Kind;

inline constexpr const char* kProductSite = "http://product.example";

// The home page's controls as MainWindow holds them.
inline std::unique_ptr<QWidget> MakeHomePage() {
  auto window = std::make_unique<QWidget>();
  std::vector<platform::ui::ControlSpec> controls;
  for (int slot = 1; slot <= 8; ++slot) {
    controls.push_back({"超级按钮_网址" + std::to_string(slot), Kind::SuperButton,
                        {10 + 90 * (slot - 1), 10, 80, 60}, "自定义网站"});
  }
  controls.push_back({"按钮3", Kind::Button, {10, 80, 60, 24}, "自定义"});
  controls.push_back({"外形框EX_自定义网址", Kind::Panel, {10, 110, 400, 200}});
  controls.push_back({"编辑框_网址", Kind::MultiLineEdit, {5, 5, 390, 150}, "", "外形框EX_自定义网址"});
  controls.push_back({"按钮1", Kind::Button, {5, 160, 60, 24}, "确定", "外形框EX_自定义网址"});
  controls.push_back({"外形框EX1", Kind::Panel, {0, 0, 400, 200}, "", "外形框EX_自定义网址"});
  controls.push_back({"标签EX网址_状态", Kind::Label, {10, 90, 380, 20}, "", "外形框EX1"});
  controls.push_back({"编辑框_新建", Kind::EditBox, {10, 320, 200, 24}});
  controls.push_back({"按钮5", Kind::Button, {220, 320, 60, 24}, "新建记事"});
  controls.push_back({"按钮4", Kind::Button, {290, 320, 60, 24}, "定位"});
  controls.push_back({"按钮6", Kind::Button, {360, 320, 60, 24}, "删除"});
  controls.push_back({"列表框EX2", Kind::ListBox, {10, 350, 400, 200}});
  controls.push_back({"时钟1", Kind::Timer, {}, "", "", nullptr, 8000});
  platform::ui::BuildWindow(window.get(), "Home", {900, 600}, controls);
  Find<QWidget>(window.get(), "外形框EX_自定义网址")->hide();
  Find<QWidget>(window.get(), "外形框EX1")->hide();
  return window;
}

inline QWidget* Control(QWidget* window, const std::string& name) { return Find<QWidget>(window, name); }
inline std::string TextOf(QWidget* window, const std::string& name) {
  return platform::ui::Text(Control(window, name));
}

template <class Done>
bool WaitUntil(Done done, int milliseconds = 10000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// Records what would have been opened, and answers message boxes from a script.
class HomePageTest : public testsupport::ProgramFolderTest {
 protected:
  HomePageTest() {
    platform::WriteIni(folder.file("setup.ini"), "TradelarkMain", "ProductSiteAddress", kProductSite);
    platform::SetShellHook([this](const platform::ShellCall& call) {
      std::lock_guard lock(mutex);
      opened.push_back(call);
      return true;
    });
    platform::ClearShownMessageBoxes();
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) { return answer; });
    window = MakeHomePage();
  }
  ~HomePageTest() override {
    window.reset();
    platform::SetShellHook(nullptr);
    platform::SetMessageBoxScript(nullptr);
  }

  std::vector<platform::ShellCall> Opened() {
    std::lock_guard lock(mutex);
    return opened;
  }
  std::string LastOpened() { return Opened().empty() ? "" : Opened().back().target; }

  std::mutex mutex;
  std::vector<platform::ShellCall> opened;
  int answer = platform::kAnswerOk;
  std::unique_ptr<QWidget> window;
};

}  // namespace homepagetest
