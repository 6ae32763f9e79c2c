// The stand-in product site that scripts/run serves answers every suggestion source.
#include "platform/files.h"
#include "plugins/contract/plugin.h"
#include "plugins/termharvest/keywordtexts.h"
#include "plugins/termharvest/suggestions.h"
#include "tests/support/program_folder.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Runs the site script as a child process for one test and owns it.
class StandInSite : public testsupport::ProgramFolderTest {
 protected:
  // Waits for the killed process, so that it is gone before the QProcess and the program folder
  // are.
  void TearDown() override {
    site.kill();
    site.waitForFinished(5000);
  }
  QProcess site;
};

TEST_F(StandInSite, AnswersEverySourceInTheShapeItIsCut) {
  HostFolder = folder.path();
  // The script receives the path of this test's setup.ini, and the first line it prints is its
  // address.
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini", QString::fromStdString(platform::NativePath(folder.file("setup.ini")))});
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  for (const SuggestionService* service : {&BaiduSuggest, &GoogleSuggest, &TaobaoSuggest, &YahooSuggest,
                                           &AmazonCnCompletion, &AmazonUsCompletion, &AmazonUkCompletion,
                                           &AmazonJpCompletion, &AliExpressKeyword, &AlibabaKeyword, &EbayUs}) {
    // Checked before any fetch, so that each service is known to lead to the local site.
    EXPECT_EQ(ServiceAddress(*service), address) << service->settingKey;
  }

  for (std::string_view item : KeywordSourceItems) {
    SCOPED_TRACE(testsupport::Readable(std::string(item)));
    // Takes the source number out of the item: "[7]美国亚马逊" gives 7.
    const int source = std::atoi(TextBetween(item, "[", "]").c_str());
    for (const char* keyword : {"phone", "手机"}) {
      TextArray results;
      FetchSuggestions(keyword, source, results);
      const TextArray listed = HarvestedKeywords(results, {keyword});
      // Source 5 sends no request, so it has nothing to list.
      if (source == 5) {
        EXPECT_TRUE(listed.empty());
      } else {
        EXPECT_GE(listed.size(), 2u) << keyword;
      }
      // Suggestions carry the keyword in its own characters; department names do not.
      if (source != 5 && source != 12 && source != 13) {
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                                [&](const std::string& text) { return text.find(keyword) != std::string::npos; }))
            << keyword;
      }
    }
  }
}

}  // namespace
