// The rate service's code list and conversions, against a service on 127.0.0.1.
#include "common/numbers.h"
#include "platform/files.h"
#include "plugins/ratedesk/amounttext.h"
#include "plugins/ratedesk/rateservice.h"
#include "tests/ratedesk/rateservice_fixture.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using testsupport::Readable;

namespace {

// Makes whole lists comparable in readable form, so a failing case prints legible names.
std::vector<std::string> ReadableAll(const TextArray& texts) {
  std::vector<std::string> readable;
  for (const std::string& text : texts) readable.push_back(Readable(text));
  return readable;
}

}  // namespace

TEST_F(RateServiceTest, ListItemsFromTheServicesCodes) {
  struct Case {
    const char* name;
    std::string codes;
    int grouped;
    bool commonFirst;
    TextArray items;
  };
  // With the common group first, currencies marked on their first catalogue line, and USD, move
  // under 常见货币 without their mark; RUB and THB stay under their letters. A letter header appears
  // even if nothing is left below it: USD alone still gives "U". Without that group the marks
  // stay. A repeated code adds neither an item nor a second header.
  const Case cases[] = {
      {"three codes, the last included", R"("AED","AUD","ZAR")", 1, true,
       {"常见货币", "澳元(AUD)", "A", "阿联酋迪拉姆(AED)", "Z", "南非兰特(ZAR)"}},
      {"three codes as they stand", R"("AED","AUD","ZAR")", 0, false,
       {"阿联酋迪拉姆(AED)", "●澳元(AUD)", "南非兰特(ZAR)"}},
      {"one code", R"("USD")", 1, true, {"常见货币", "美元(USD)", "U"}},
      {"an unknown code keeps its header", R"("XAU","ZAR")", 1, true, {"常见货币", "X", "Z", "南非兰特(ZAR)"}},
      {"the common group", R"("CNY","EUR","RUB","THB","USD")", 1, true,
       {"常见货币", "人民币(CNY)", "欧元(EUR)", "美元(USD)", "C", "E", "R", "俄罗斯卢布(RUB)", "T",
        "泰国铢(THB)", "U"}},
      {"one header per run of a letter", R"("CAD","CHF","CNY")", 1, false,
       {"C", "加拿大元(CAD)", "瑞士法郎(CHF)", "●人民币(CNY)"}},
      {"a repeated code is listed once", R"("USD","CAD","USD","CAD","CHF")", 1, true,
       {"常见货币", "美元(USD)", "U", "C", "加拿大元(CAD)", "瑞士法郎(CHF)"}},
      {"an empty list", "", 1, true, {"常见货币"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetAnswers(TypeAnswer(c.codes), "");
    // A fresh list for each case, so that no items carry over from the one before.
    TextArray items;
    FetchCurrencyCodes(items, c.grouped, c.commonFirst);
    EXPECT_EQ(ReadableAll(items), ReadableAll(c.items));
  }
  const auto requests = server.requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target, "/apistore/currencyservice/type");
  // No key was written by this test, so this is the one used by default; the next test sets its
  // own.
  EXPECT_EQ(requests[0].header("apikey"), "a83bd62ce8567eab5a73e71cdd235f88");
  EXPECT_EQ(requests[0].body, "");
}

TEST_F(RateServiceTest, NoServiceMeansOnlyTheCommonHeader) {
  platform::WriteIni(folder.file("setup.ini"), "4RateDesk", "RateServiceApiKey", "0123456789abcdef0123456789abcdef");
  // The service is reached but its answer has no retData, which must leave the same list as no
  // answer at all.
  SetAnswers(R"({"errNum":300202,"errMsg":"Missing apikey"})", "");
  TextArray items;
  FetchCurrencyCodes(items, 1, true);
  EXPECT_EQ(items, TextArray{"常见货币"});
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("apikey"), "0123456789abcdef0123456789abcdef");

  PointServiceAt("http://127.0.0.1:1");
  // Emptied so that the header found below can only come from the second call.
  items.clear();
  FetchCurrencyCodes(items, 1, true);
  EXPECT_EQ(items, TextArray{"常见货币"});
}

TEST_F(RateServiceTest, AConversionGivesTheAmountAndTheRateTime) {
  std::string rateTime;
  // The fixture's 1234.5 is not 100 × 0.1412 = 14.12, so this shows that the amount is read from
  // the answer and not calculated.
  EXPECT_EQ(QueryCurrencyRate("CNY", "USD", "100", kConvertedAmount, &rateTime), "1234.5");
  EXPECT_EQ(rateTime, "2026-12-31 09:30:00");
  EXPECT_EQ(QueryCurrencyRate("CNY", "USD", "100", kRate), "0.1412");
  // With 2 in place of a named choice the whole answer comes back unparsed.
  EXPECT_EQ(QueryCurrencyRate("CNY", "USD", "100", 2), ConversionAnswer("1234.5"));
  // Left out, the amount is sent as 0 and the result is the converted amount; requests[3] below
  // shows the query.
  EXPECT_EQ(QueryCurrencyRate("IDR", "JPY"), "1234.5");
  // A typed amount stays one value of the query.
  QueryCurrencyRate("CNY", "USD", "1&toCurrency=JPY 2");

  const auto requests = server.requests();
  // One request for each of the five calls above, so nothing is cached even for the same pair and
  // amount.
  ASSERT_EQ(requests.size(), 5u);
  EXPECT_EQ(requests[0].target, "/apistore/currencyservice/currency?fromCurrency=CNY&toCurrency=USD&amount=100");
  EXPECT_EQ(requests[0].header("apikey"), "a83bd62ce8567eab5a73e71cdd235f88");
  EXPECT_EQ(requests[3].target, "/apistore/currencyservice/currency?fromCurrency=IDR&toCurrency=JPY&amount=0");
  // "&", "=" and the blank arrive as %26, %3D and %20. Unescaped, the typed text would add a
  // second toCurrency to the query.
  EXPECT_EQ(requests[4].target,
            "/apistore/currencyservice/currency?fromCurrency=CNY&toCurrency=USD&amount=1%26toCurrency%3DJPY%202");

  // A failed request: nothing converted, only the blank of the rate time.
  SetAnswers(typeAnswer, R"({"errNum":-1,"errMsg":"fromCurrency error"})");
  EXPECT_EQ(QueryCurrencyRate("CNY", "USD", "1", kConvertedAmount, &rateTime), "");
  // The date and the time are joined by a blank, and here both are empty. The earlier rate time is
  // overwritten, not kept.
  EXPECT_EQ(rateTime, " ");
  PointServiceAt("http://127.0.0.1:1");
  EXPECT_EQ(QueryCurrencyRate("CNY", "USD", "1", kConvertedAmount, &rateTime), "");
  EXPECT_EQ(rateTime, " ");
}

// The stand-in site that scripts/run starts answers in the shapes read here.
TEST_F(RateServiceTest, TheProductSiteServesRates) {
  QProcess site;
  site.start("python3", {TL_PRODUCT_SITE, "--setup-ini",
                         QString::fromStdString(platform::NativePath(folder.file("setup.ini")))});
  // The first output line is the address. The settings must be written before it is printed, as
  // they are read right after it.
  ASSERT_TRUE(site.waitForReadyRead(10000));
  const std::string address = site.readLine().trimmed().toStdString();
  EXPECT_EQ(platform::ReadIni(folder.file("setup.ini"), "4RateDesk", "RateServiceAddress"), address);

  TextArray items;
  FetchCurrencyCodes(items, 1, true);
  ASSERT_GT(items.size(), 12u);
  EXPECT_EQ(items[0], "常见货币");
  EXPECT_NE(std::find(items.begin(), items.end(), "美元(USD)"), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), "俄罗斯卢布(RUB)"), items.end());
  std::string rateTime;
  const std::string converted = QueryCurrencyRate("CNY", "USD", "100", kConvertedAmount, &rateTime);
  // Text without a leading number counts as 0, so an empty or failed answer does not pass either.
  EXPECT_GT(LeadingNumberOrZero(converted), 0) << converted;
  // The time itself varies, so only its length of 19 characters is compared.
  EXPECT_EQ(rateTime.size(), std::string("2026-12-31 09:30:00").size()) << rateTime;
  EXPECT_DOUBLE_EQ(LeadingNumberOrZero(QueryCurrencyRate("CNY", "CNY", "100")), 100);
  // Interrupted, the site removes its temporary files.
  ::kill(static_cast<pid_t>(site.processId()), SIGINT);
  // The site gets five seconds to clean up after SIGINT. kill() comes only after that, since a
  // killed process cannot remove its files.
  if (!site.waitForFinished(5000)) site.kill();
}
