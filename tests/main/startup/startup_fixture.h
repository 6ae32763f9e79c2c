#pragma once
// A start-up in a fresh program folder: the settings point at a loopback product server that
// serves a valid configuration, the plug folder registers one library, and the desktop and the
// instance name live in a scratch home.
#include "tests/main/config_fixture.h"
#include "main/startup/loadingwindow.h"
#include "main/mainwindow.h"
#include "main/host/pluginhost.h"
#include "main/startup/start.h"
#include "platform/files.h"
#include "platform/instance.h"

#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace configtest {

class StartUpTest : public ConfigTest {
 protected:
  void SetUp() override {
    ConfigTest::SetUp();
    ASSERT_TRUE(home.isValid());
    ::chmod(home.path().toUtf8().constData(), 0700);
    Keep("XDG_RUNTIME_DIR", home.path().toStdString());
    Keep("HOME", home.path().toStdString());
    Keep("XDG_CONFIG_HOME", home.path().toStdString() + "/.config");
    platform::CreateFolder(folder.file("plug"));
    platform::WriteWholeFile(folder.file("plug\\x.so"), "");
    platform::WriteWholeFile(folder.file("plug\\setup.ini"),
                             "<x.so>[插件名称]工具[/插件名称][是否嵌入]1[/是否嵌入][是否自启]0[/是否自启]</x.so>");
    Serve(kPrimary, Served(ConfigText("<刷新配置时间>600000.9</刷新配置时间>",
                                      "<托管URL>0</托管URL><通用配置><软件标题>远程标题</软件标题></通用配置>")));
    window = std::make_unique<MainWindow>();
    window->Config().Watchdog().SetStartupFinished(true);
  }
  void TearDown() override {
    window.reset();
    platform::ReleaseInstanceName(kInstanceEventName);
    for (const auto& [name, value] : saved) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    ConfigTest::TearDown();
  }
  void Keep(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
  // The texts of the run log's entries, in order.
  std::vector<std::string> RunLogTexts() {
    const std::string log = platform::ReadWholeFile(folder.file("rz.log"));
    std::vector<std::string> texts;
    for (size_t at = 0; (at = log.find(":\r\n", at)) != std::string::npos;) {
      const size_t end = log.find("\r\n", at + 3);
      texts.push_back(testsupport::Readable(log.substr(at + 3, end - at - 3)));
      at = end + 2;
    }
    return texts;
  }

  QTemporaryDir home;
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  std::unique_ptr<MainWindow> window;
};

}  // namespace configtest
