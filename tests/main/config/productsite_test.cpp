#include "tests/main/config_fixture.h"
#include "common/worldtime.h"
#include "main/config/configfile.h"
#include "platform/files.h"
#include "platform/ini.h"

#include <QProcess>

using namespace configtest;
using testsupport::Readable;

namespace {

class ProductSite : public ConfigTest {
 protected:
  void TearDown() override {
    site.kill();
    site.waitForFinished(5000);
    ConfigTest::TearDown();
  }
  QProcess site;
};

// The site that scripts/run starts serves a configuration the program accepts as it is.
TEST_F(ProductSite, ServesTheDefaultConfigurationAndPointsTheSettingsAtItself) {
  const std::string setup = folder.file("setup.ini");
  // A copy kept from an earlier run, when the site listened on another port.
  const std::string earlier = ConfigText("", "<托管URL>0</托管URL><通用配置><首页URL>http://127.0.0.1:1/index.html</首页URL></通用配置>");
  ASSERT_TRUE(platform::WriteWholeFile(folder.file("RunSetup.vmc"), LocalCopyBytes(Rc4(earlier, MachineKey()))));
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini", QString::fromStdString(platform::NativePath(setup))});
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(platform::ReadIni(setup, "TradelarkMain", "ProductServerAddress"), address);
  EXPECT_EQ(platform::ReadIni(setup, "TradelarkMain", "ProductSiteAddress"), address);

  loader.Load(PrimaryConfigAddress());
  EXPECT_FALSE(Exited());
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
  const RemoteConfig config = loader.CurrentRemoteConfig();
  EXPECT_EQ(config.masterSwitch, "1");
  EXPECT_EQ(config.newestVersion, 20163223);
  EXPECT_EQ(config.homePage, address + "/index.html");
  EXPECT_EQ(config.refreshPeriod, "600000");

  loader.Reload();  // the fallback address serves it too
  EXPECT_EQ(loader.CurrentRemoteConfig().homePage, address + "/index.html");
  EXPECT_FALSE(Exited());
}

// The world clock reads the site's city pages as it reads the world-time site's.
TEST_F(ProductSite, ServesTheWorldClocksCityPages) {
  const std::string setup = folder.file("setup.ini");
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini", QString::fromStdString(platform::NativePath(setup))});
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  EXPECT_EQ(platform::ReadIni(setup, "5ZoneClock", "WorldTimeSiteAddress"), address + "/");
  for (const char* city : {"0", "san-francisco", "2", "3"}) {
    SCOPED_TRACE(city);
    platform::DateTime time;
    std::string zone;
    WorldTimeFetch(city, time, nullptr, &zone);
    EXPECT_GT(time.year, 2000);
    EXPECT_EQ(zone.rfind("GMT", 0), 0u) << Readable(zone);
  }
}

}  // namespace
