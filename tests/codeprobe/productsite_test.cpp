// The stand-in product site that scripts/run starts answers the lookup on every marketplace:
// a code that matches nothing is unused, a listed product marks its code used.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/ui/controls.h"
#include "plugins/barcode/codelist.h"
#include "plugins/codeprobe/barcodelookup.h"
#include "plugins/contract/plugin.h"
#include "tests/support/event_loop.h"
#include "tests/support/program_folder.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ProductSite : public testsupport::ProgramFolderTest {
 protected:
  void TearDown() override {
    window.reset();
    site.kill();
    site.waitForFinished(5000);
  }
  std::string Text(std::string_view name) { return platform::ui::Text(platform::ui::Find(window.get(), name)); }
  void SetText(std::string_view name, std::string_view text) {
    platform::ui::SetText(platform::ui::Find(window.get(), name), text);
  }

  QProcess site;
  std::unique_ptr<QWidget> window;
};

TEST_F(ProductSite, AnswersTheSearchOfEveryMarketplace) {
  const std::string setup = folder.file("setup.ini");
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini", QString::fromStdString(platform::NativePath(setup))});
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  for (const MarketplaceSite& entry : MarketplaceSiteList)  // else the lookup would leave 127.0.0.1
    ASSERT_EQ(platform::ReadIni(setup, "2bCodeProbe", entry.settingKey), address) << entry.settingKey;

  HostFolder = folder.path();
  window.reset(CreatePluginWindow());
  PluginWindow = window.get();
  auto* sites = platform::ui::Find<QListWidget>(window.get(), "列表框EX2");
  for (int row = 0; row < sites->count(); ++row) {
    SCOPED_TRACE(row);
    sites->setCurrentRow(row);
    SetText("标签EX_查询状态", "");
    SetText("编辑框_UPC列表", "6901234567892\r\n6901234567908");
    platform::ui::Find<QAbstractButton>(window.get(), "按钮5")->click();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Text("标签EX_查询状态") == "查询状态：就绪"; }));
    EXPECT_EQ(SplitCodeList(Text("编辑框_查询结果")),
              (std::vector<std::string>{"6901234567892  √此码未被使用", "6901234567908  ×此码已被使用"}));
  }
}

}  // namespace
