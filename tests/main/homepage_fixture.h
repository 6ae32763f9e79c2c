#pragma once
// MainWindow for home-page tests, with the shell and message boxes recorded.
#include "main/mainwindow.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/ui/controls.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_folder.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace homepagetest {

using platform::ui::Find;

inline constexpr const char* kProductSite = "http://product.example";

inline QWidget* Control(QWidget* window, const std::string& name) { return Find<QWidget>(window, name); }
inline std::string TextOf(QWidget* window, const std::string& name) {
  return platform::ui::Text(Control(window, name));
}

using testsupport::WaitUntil;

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
    window = std::make_unique<MainWindow>();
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
  platform::BoxAnswer answer = platform::BoxAnswer::Ok;
  std::unique_ptr<MainWindow> window;
};

}  // namespace homepagetest
