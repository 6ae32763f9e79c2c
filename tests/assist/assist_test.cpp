// The help page driven through its window; pages, chats and the updater are recorded, never
// opened or started.
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"
#include "plugins/contract/plugin.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

class AssistTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    HostFolder = folder.path();
    HostTitle = "VelmoraTradelark2016";
    HostVersion = "20163223";
    platform::SetShellHook([this](const platform::ShellCall& call) {
      calls.push_back(call);
      return true;
    });
  }
  void TearDown() override {
    window.reset();
    platform::SetShellHook({});
  }

  void OpenWindow() {
    window.reset(CreatePluginWindow());
    PluginWindow = window.get();
  }
  void Set(std::string_view key, std::string_view value) {
    platform::WriteIni(folder.file("setup.ini"), "9zAssist", key, value);
  }
  std::string Text(std::string_view name) { return platform::ui::Text(platform::ui::Find(window.get(), name)); }
  void ClickPicture(std::string_view name, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* picture = platform::ui::Find(window.get(), name);
    const QPointF at = QRectF(picture->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, picture->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, picture->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &release);
  }
  std::vector<std::string> Opened() {
    std::vector<std::string> targets;
    for (const platform::ShellCall& call : calls) {
      EXPECT_EQ(call.kind, "open");
      targets.push_back(call.target);
    }
    return targets;
  }

  std::vector<platform::ShellCall> calls;
  std::unique_ptr<QWidget> window;
};

}  // namespace

TEST_F(AssistTest, ShowsTheCaptionAndTheHostsNameAndVersion) {
  const struct {
    const char* title;
    const char* version;
    const char* information;
  } cases[] = {
      {"VelmoraTradelark2016", "20163223", "程序名称：VelmoraTradelark2016\r\n\r\n程序版本：20163223\r\n\r\n"},
      {"", "", "程序名称：\r\n\r\n程序版本：\r\n\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    HostTitle = c.title;
    HostVersion = c.version;
    OpenWindow();
    EXPECT_EQ(platform::FromQString(window->windowTitle()), "帮   助");
    EXPECT_EQ(Text("窗口EX1"), "帮   助");
    EXPECT_EQ(Text("标签EX"), c.information);
  }
  EXPECT_EQ(Text("标签EX累计生成3"), "帮助/关于");
  EXPECT_EQ(Text("超级按钮EX2"), "访问官方网站");
  EXPECT_EQ(Text("按钮3"), "点击更新");
  EXPECT_FALSE(platform::ui::Find<QLabel>(window.get(), "图片框EX1")->pixmap().isNull());
  auto* description = platform::ui::Find<QPlainTextEdit>(window.get(), "编辑框");
  EXPECT_TRUE(description->isReadOnly());
  for (const char* tool : {"关键字推荐", "UPC条码生成器", "条形码编辑器", "整句翻译", "条码查重复", "汇率换算", "世界时间"})
    EXPECT_NE(Text("编辑框").find(std::string(tool) + "："), std::string::npos) << testsupport::Readable(tool);
  EXPECT_TRUE(calls.empty());
}

TEST_F(AssistTest, TheSiteButtonOpensTheProductSite) {
  OpenWindow();
  platform::ui::Find<QAbstractButton>(window.get(), "超级按钮EX2")->click();
  Set("ProductSiteAddress", "http://127.0.0.1:8080");
  platform::ui::Find<QAbstractButton>(window.get(), "超级按钮EX2")->click();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://www.velmora.cn", "http://127.0.0.1:8080"}));
}

TEST_F(AssistTest, TheUpdateButtonStartsTheProgramFoldersUpdaterWithoutArguments) {
  OpenWindow();
  platform::ui::Find<QAbstractButton>(window.get(), "按钮3")->click();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].kind, "start");
  EXPECT_EQ(calls[0].target, folder.file("Update" + std::string(platform::kProgramSuffix)));
  EXPECT_TRUE(calls[0].arguments.empty());
}

TEST_F(AssistTest, EachChatPictureOpensItsContactsChat) {
  const struct {
    const char* contacts;
    std::vector<std::string> firstThenSecond;
  } cases[] = {
      {nullptr, {}},
      {"", {}},
      {"10001,10002", {"http://wpa.qq.com/msgrd?v=3&uin=10001&site=qq&menu=yes",
                       "http://wpa.qq.com/msgrd?v=3&uin=10002&site=qq&menu=yes"}},
      {" 10001 , 10002 ", {"http://wpa.qq.com/msgrd?v=3&uin=10001&site=qq&menu=yes",
                           "http://wpa.qq.com/msgrd?v=3&uin=10002&site=qq&menu=yes"}},
      {"10001", {"http://wpa.qq.com/msgrd?v=3&uin=10001&site=qq&menu=yes"}},
      {",10002", {"http://wpa.qq.com/msgrd?v=3&uin=10002&site=qq&menu=yes"}},
  };
  OpenWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contacts ? c.contacts : "(no key)");
    if (c.contacts) Set("ServiceChatContacts", c.contacts);
    calls.clear();
    ClickPicture("图片框EX5");
    ClickPicture("图片框EX3");
    EXPECT_EQ(Opened(), c.firstThenSecond);
  }

  Set("ChatServiceAddress", "http://127.0.0.1:8080");
  calls.clear();
  ClickPicture("图片框EX5", Qt::RightButton);
  EXPECT_TRUE(calls.empty());
  ClickPicture("图片框EX3");
  EXPECT_EQ(Opened(), std::vector<std::string>{"http://127.0.0.1:8080/msgrd?v=3&uin=10002&site=qq&menu=yes"});
}
