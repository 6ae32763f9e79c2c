// The stand-in product site that scripts/run starts answers the generator as the real servers
// would: its rule files fill the choice boxes and its search marks some codes usable.
#include "plugins/codemint/availabilitycheck.h"
#include "tests/codemint/generator_fixture.h"

#include <QProcess>

namespace codemint_test {
namespace {

class ProductSite : public GeneratorTest {
 protected:
  void TearDown() override {
    GeneratorTest::TearDown();
    site.kill();
    site.waitForFinished(5000);
  }
  QProcess site;
};

TEST_F(ProductSite, ServesTheRuleFilesAndTheSearch) {
  const std::string setup = folder.file("setup.ini");
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini", QString::fromStdString(platform::NativePath(setup))});
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_EQ(platform::ReadIni(setup, "1CodeMint", "ProductServerAddress"), address);
  EXPECT_EQ(platform::ReadIni(setup, "1CodeMint", "MarketplaceUsAddress"), address);

  OpenWindow();
  const std::vector<std::string> countries = Entries("组合框_EAN_国家代码");
  ASSERT_FALSE(countries.empty());
  EXPECT_EQ(countries.front(), "中国");
  EXPECT_LT(countries.size(), 65u);  // the site's list, not the built-in one
  EXPECT_EQ(Entries("组合框_UPC_旗码"), (std::vector<std::string>{"1", "2", "3", "4", "6", "7", "8", "9"}));

  RunEan("1234", "56789", "20");
  int usable = 0;
  for (const std::string& code : Codes()) usable += QueryCodeUsable(code);
  EXPECT_GT(usable, 0);   // some codes match nothing
  EXPECT_LT(usable, 20);  // and some list a product
}

}  // namespace
}  // namespace codemint_test
