#include "tests/main/hostfixture.h"

#include "main/startup/restart.h"
#include "platform/ui/controls.h"

#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

std::string Block(const std::string& file, const std::string& name, const std::string& embedded,
                  const std::string& autoStart, const std::string& lineBreak = "\r\n") {
  return "<" + file + ">" + lineBreak + "[插件名称]" + name + "[/插件名称]" + lineBreak +
         "[插件版本]1[/插件版本]" + lineBreak + "[是否嵌入]" + embedded + "[/是否嵌入]" + lineBreak +
         "[是否自启]" + autoStart + "[/是否自启]" + lineBreak + "[插件说明]说明[/插件说明]" + lineBreak +
         "</" + file + ">\r\n";
}

void Pump() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class PluginHostTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    platform::CreateFolder(folder.file("plug"));
    platform::CreateFolder(folder.file("plug\\ico"));
  }
  // Copies a test plug-in (embedded, standalone, oneline, refusing, noexport) into plug.
  void AddLibrary(const std::string& variant, const std::string& fileName) {
    const std::string bytes =
        platform::ReadWholeFile(platform::SystemPath(std::string(TL_TEST_PLUG_DIR) + "/testplug_" + variant + ".so"));
    ASSERT_FALSE(bytes.empty()) << variant;
    ASSERT_TRUE(platform::WriteWholeFile(folder.file("plug\\" + fileName), bytes));
  }
  void WriteRegistry(const std::string& text) {
    ASSERT_TRUE(platform::WriteWholeFile(folder.file("plug\\setup.ini"), text));
  }
  void AddIcon(const std::string& name) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    ASSERT_TRUE(icon.save(QString::fromStdString(platform::NativePath(folder.file("plug\\ico\\" + name + ".png")))));
  }
  QListWidget* ToolList() { return platform::ui::Find<QListWidget>(window.get(), "列表框EX_菜单"); }
  QWidget* HomePanel() { return platform::ui::Find(window.get(), "外形框_首页"); }
  QWidget* BrowserFrame() { return platform::ui::Find(window.get(), "图片框_浏览框"); }
  static QWidget* WindowOf(const PluginRecord& record) { return reinterpret_cast<QWidget*>(record.window); }
};

}  // namespace

TEST_F(PluginHostTest, RegistryBlocksBecomeTheToolList) {
  AddLibrary("embedded", "2b.so");
  AddLibrary("embedded", "1a.so");
  AddLibrary("embedded", "3c.so");  // not registered
  AddIcon("home");
  AddIcon("1a");
  WriteRegistry("; registry\r\n" + Block("1a.so", "甲工具", "1", "0", "") + Block("2b.so", "乙工具", "1", "0"));
  Host().LoadPlugins();

  ASSERT_EQ(Host().PluginTable().size(), 2u);
  EXPECT_EQ(Host().PluginTable()[0].name, "甲工具");
  EXPECT_EQ(Host().PluginTable()[1].name, "乙工具");
  EXPECT_EQ(Host().PluginTable()[0].path, folder.path() + "\\plug\\1a.so");
  EXPECT_EQ(Host().PluginTable()[1].embedded, "1");
  EXPECT_EQ(Host().PluginTable()[1].description, "说明");
  // A block over several lines reads like the same block on one line.
  const std::string oneLine = Block("x", "乙工具", "1", "0", "");
  EXPECT_EQ(Host().PluginTable()[1].digest, DescriptorDigest(oneLine.substr(3, oneLine.size() - 3 - 6)));
  EXPECT_EQ(Host().PluginTable()[1].digest.size(), 32u);

  QListWidget* list = ToolList();
  ASSERT_EQ(list->count(), 3);
  const struct { const char* text; std::int64_t value; bool icon; } entries[] = {
      {"    首   页", 0, true}, {"    甲工具", 1, true}, {"    乙工具", 2, false}};
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(platform::ui::ItemText(list, row), entries[row].text);
    EXPECT_EQ(platform::ui::ItemValue(list, row), entries[row].value);
    EXPECT_EQ(!list->item(row)->icon().isNull(), entries[row].icon) << row;
  }
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(PluginHostTest, OnlyAutoStartOneAndEmbeddedZeroLoadAtStart) {
  const struct { const char* file; const char* embedded; const char* autoStart; bool loads; } cases[] = {
      {"1.so", "0", "1", true}, {"2.so", "1", "1", false}, {"3.so", "0", "0", false},
      {"4.so", "0", " 1", false}, {"5.so", "0", "", false},
  };
  std::string registry;
  for (const auto& c : cases) {
    AddLibrary("standalone", c.file);
    registry += Block(c.file, c.file, c.embedded, c.autoStart);
  }
  WriteRegistry(registry);
  Host().LoadPlugins();
  ASSERT_EQ(Host().PluginTable().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(Host().PluginTable()[i].window != 0, cases[i].loads) << cases[i].file;
}

TEST_F(PluginHostTest, NoRegisteredPluginEndsTheProgram) {
  AddLibrary("embedded", "1a.so");
  WriteRegistry(Block("other.so", "别的", "1", "0"));
  Host().LoadPlugins();
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  const auto box = platform::ShownMessageBoxes()[0];
  EXPECT_EQ(box.text, "加载PLUGS目录失败！请重启程序或重新安装！");
  EXPECT_EQ(box.title, "VelmoraTradelark2016");
  EXPECT_EQ(box.buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(box.icon, platform::BoxIcon::Stop);
  EXPECT_EQ(ExitCodes(), std::vector<std::string>{"0"});
}

// A start-up loads its configuration under a watchdog; the user reading why it cannot go on
// is no hung start-up, so the box ends the program without a restart behind it.
TEST_F(PluginHostTest, NoRestartWhileTheUserReadsThatNoPluginIsRegistered) {
  WriteRegistry("");
  window->Config().Watchdog().SetDelay(std::chrono::milliseconds(100));
  window->Config().Watchdog().SetStartupFinished(false);
  window->Config().Watchdog().Start();
  platform::SetMessageBoxScript([](const platform::MessageBoxCall&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    return platform::BoxAnswer::Ok;
  });
  Host().LoadPlugins();
  window->Config().Watchdog().StopAll();
  window->Config().Watchdog().SetStartupFinished(true);
  EXPECT_EQ(ExitCodes(), std::vector<std::string>{"0"});
  for (const auto& call : shellCalls) EXPECT_NE(call.kind, "start");
}

TEST_F(PluginHostTest, LoadPluginGivesAWindowOrTheFailureValue) {
  AddLibrary("embedded", "good.so");
  AddLibrary("refusing", "refusing.so");
  AddLibrary("noexport", "noexport.so");
  const struct { const char* file; std::intptr_t result; } failures[] = {
      {"missing.so", -1}, {"noexport.so", -2}, {"refusing.so", 0}};
  for (const auto& c : failures) {
    std::string descriptor = "earlier";
    EXPECT_EQ(Host().LoadPlugin(folder.file(std::string("plug\\") + c.file), 0, 1, 2, 3, 4, descriptor), c.result) << c.file;
    if (c.result == 0) {
      EXPECT_EQ(descriptor, "");
    }
  }

  std::string descriptor;
  const std::intptr_t handle = Host().LoadPlugin(folder.file("plug\\good.so"), 0, 64, 200, 589, 866, descriptor);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(descriptor.find("[插件名称]测试插件[/插件名称]\r\n"), 0u);
  auto* plugin = reinterpret_cast<QWidget*>(handle);
  EXPECT_EQ(plugin->parentWidget(), window.get());
  EXPECT_EQ(plugin->geometry(), QRect(200, 64, 866, 589));
  Pump();
  EXPECT_FALSE(plugin->isHidden());
  EXPECT_EQ(CopyTextAt(0), "");
}

// A damaged library file must not take the program down inside the loader: it is a library
// that fails to load.
TEST_F(PluginHostTest, ACutLibraryFailsToLoad) {
  const std::string whole =
      platform::ReadWholeFile(platform::SystemPath(std::string(TL_TEST_PLUG_DIR) + "/testplug_embedded.so"));
  const struct {
    const char* name;
    size_t keep;  // bytes kept of the library
  } cases[] = {
      {"cut inside its segments", 40000},
      {"cut inside its program headers", 100},
      {"cut inside its header", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_LT(c.keep, whole.size());
    ASSERT_TRUE(platform::WriteWholeFile(folder.file("plug\\cut.so"), whole.substr(0, c.keep)));
    std::string descriptor;
    EXPECT_EQ(Host().LoadPlugin(folder.file("plug\\cut.so"), 0, 1, 2, 3, 4, descriptor), -1);
    EXPECT_EQ(descriptor, "");
  }
}

TEST_F(PluginHostTest, PicksSwitchBetweenHomeAndEmbeddedPlugins) {
  AddLibrary("embedded", "1a.so");
  AddLibrary("embedded", "2b.so");
  WriteRegistry(Block("1a.so", "甲", "1", "1") + Block("2b.so", "乙", "1", "1"));
  Host().LoadPlugins();
  ASSERT_EQ(Host().PluginTable().size(), 2u);
  EXPECT_EQ(Host().PluginTable()[0].window, 0);  // embedded plug-ins wait for their first pick

  Host().OnToolListSelect(2);
  Pump();
  QWidget* first = WindowOf(Host().PluginTable()[0]);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parentWidget(), window.get());
  EXPECT_EQ(first->geometry(), HomePanel()->geometry());
  EXPECT_FALSE(first->isHidden());
  EXPECT_TRUE(BrowserFrame()->isHidden());
  EXPECT_EQ(Host().CurrentToolText(), "    甲");

  Host().OnToolListSelect(3);
  Pump();
  QWidget* second = WindowOf(Host().PluginTable()[1]);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->isHidden());
  EXPECT_TRUE(first->isHidden());

  Host().OnToolListSelect(2);
  Pump();
  EXPECT_EQ(WindowOf(Host().PluginTable()[0]), first);  // shown again, not loaded again
  EXPECT_FALSE(first->isHidden());
  EXPECT_TRUE(second->isHidden());

  for (int pick = 0; pick < 2; ++pick) {
    Host().OnToolListSelect(1);
    Pump();
    EXPECT_TRUE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    EXPECT_FALSE(BrowserFrame()->isHidden());
  }
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

// The user closes a stand-alone tool's window and clicks its entry, current already, again;
// before, the press on that entry had been released off it.
TEST_F(PluginHostTest, AClickOnTheCurrentEntryPicksItAfterAPressReleasedElsewhere) {
  AddLibrary("standalone", "1a.so");
  WriteRegistry(Block("1a.so", "甲", "0", "0"));
  Host().LoadPlugins();
  window->show();
  Pump();
  QWidget* viewport = ToolList()->viewport();
  const QPoint entry = ToolList()->visualItemRect(ToolList()->item(1)).center();
  const QPoint below(entry.x(), viewport->height() - 2);
  auto mouse = [viewport](QEvent::Type type, QPoint at) {
    QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
  };
  mouse(QEvent::MouseButtonPress, entry);
  mouse(QEvent::MouseButtonRelease, below);
  Pump();
  QWidget* plugin = WindowOf(Host().PluginTable()[0]);
  ASSERT_NE(plugin, nullptr);
  EXPECT_FALSE(plugin->isHidden());

  plugin->hide();
  mouse(QEvent::MouseButtonPress, entry);
  mouse(QEvent::MouseButtonRelease, entry);
  Pump();
  EXPECT_FALSE(plugin->isHidden());
}

TEST_F(PluginHostTest, FailedAndStandAlonePicksKeepTheirValues) {
  AddLibrary("noexport", "1.so");
  AddLibrary("refusing", "2.so");
  AddLibrary("standalone", "3.so");
  WriteRegistry(Block("1.so", "无导出", "1", "0") + Block("2.so", "拒绝", "1", "0") +
                Block("3.so", "独立", "0", "0"));
  Host().LoadPlugins();

  for (int pick = 0; pick < 2; ++pick) {
    for (int entry = 2; entry <= 4; ++entry) Host().OnToolListSelect(entry);
    Pump();
    EXPECT_EQ(Host().PluginTable()[0].window, -2);
    EXPECT_EQ(Host().PluginTable()[1].window, 0);  // refused: tried again at the next pick
    QWidget* standAlone = WindowOf(Host().PluginTable()[2]);
    ASSERT_NE(standAlone, nullptr);
    EXPECT_TRUE(standAlone->isWindow());  // not embedded
    EXPECT_FALSE(standAlone->isHidden());
  }
  Host().OnToolListSelect(1);
  Pump();
  EXPECT_FALSE(BrowserFrame()->isHidden());
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(PluginHostTest, ADescriptorEqualToItsRegistryBlockIsReported) {
  AddLibrary("oneline", "1.so");
  WriteRegistry("<1.so>[插件名称]单行[/插件名称][插件版本]1[/插件版本][是否嵌入]1[/是否嵌入]"
                "[是否自启]0[/是否自启][插件说明]单行说明[/插件说明]</1.so>");
  Host().LoadPlugins();
  Host().OnToolListSelect(2);
  ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].text, "载入" + folder.path() + "\\plug\\1.so文件时发生错误，请重新安装本程序！");
  EXPECT_EQ(platform::ShownMessageBoxes()[0].buttons, platform::BoxButtons::Ok);
  EXPECT_EQ(platform::ShownMessageBoxes()[0].icon, platform::BoxIcon::Stop);
}
