#pragma once
// MainWindow in a fresh program folder, with shell effects and message boxes recorded.
#include "main/mainwindow.h"
#include "main/host/pluginhost.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "tests/support/program_folder.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

class MainWindowTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    platform::SetShellHook([this](const platform::ShellCall& call) {
      shellCalls.push_back(call);
      return true;
    });
    platform::ClearShownMessageBoxes();
    platform::SetMessageBoxScript([this](const platform::MessageBoxCall&) { return answer; });
    window = std::make_unique<MainWindow>();
  }
  void TearDown() override {
    for (const PluginRecord& record : window->Plugins().PluginTable()) {  // stand-alone windows have no parent
      auto* widget = reinterpret_cast<QWidget*>(record.window);
      if (record.window > 0 && QApplication::allWidgets().contains(widget) && widget->isWindow()) delete widget;
    }
    window.reset();
    platform::SetMessageBoxScript({});
    platform::SetShellHook({});
  }

  PluginHost& Host() { return window->Plugins(); }
  std::vector<std::string> ExitCodes() const {
    std::vector<std::string> codes;
    for (const auto& call : shellCalls)
      if (call.kind == "exit") codes.push_back(call.target);
    return codes;
  }

  platform::BoxAnswer answer = platform::BoxAnswer::Ok;
  std::vector<platform::ShellCall> shellCalls;
  std::unique_ptr<MainWindow> window;
};
