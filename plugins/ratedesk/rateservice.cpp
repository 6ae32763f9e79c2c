/*
 * Asks the rate service over HTTP and picks the wanted pieces out of its JSON answer by the text
 * around them, without parsing it. Both public functions go through RateServiceGet, which reads
 * the address and key from setup.ini for each request, so a changed setting applies to the next
 * one. A failed request is an empty answer, in which the searches find nothing.
 */
#include "plugins/ratedesk/rateservice.h"

#include "common/codepage.h"
#include "common/httprequest.h"
#include "platform/ini.h"
#include "plugins/contract/plugin.h"
#include "plugins/ratedesk/currencycatalog.h"
#include "plugins/textarray/textarray.h"


namespace {

std::string RateSetting(std::string_view key, std::string_view defaultValue) {
  return platform::ReadIni(HostFolder + "\\setup.ini", kRateSettingsSection, key, defaultValue);
}

// GET of a service path with the key's header line; "" when it fails.
std::string RateServiceGet(const std::string& pathAndQuery) {
  std::string header = "apikey:" + RateSetting("RateServiceApiKey", kDefaultRateServiceApiKey) + "\r\n";
  const ByteSet answer =
      HttpRequest(RateSetting("RateServiceAddress", kDefaultRateServiceAddress) + pathAndQuery, kHttpGet, {},
                  nullptr, nullptr, &header);
  // Keeps what precedes the first zero byte, or the whole answer when it has none.
  return answer.substr(0, answer.find('\0'));
}


bool IsCommon(const std::string& line) { return FindText(line, "●") > 0; }

}  // namespace

void FetchCurrencyCodes(TextArray& items, int grouped, bool commonFirst) {
  const std::string answer = RateServiceGet("/apistore/currencyservice/type");
  // The service writes quoted codes separated by commas; the closing comma added here lets the
  // last code, which has none after it, end like the others.
  const std::string list = TextBetween(answer, "[", "]") + ",";
  TextArray codes;
  ExtractAllBetween(list, "\"", "\",", codes, {}, false, 1, ",\"", "");
  DedupeTexts(codes);

  if (commonFirst) {
    items.push_back("常见货币");
    // The common codes get a pass of their own, in the service's order, and the second loop leaves
    // them out.
    for (const std::string& code : codes) {
      const std::string line = CurrencyLineForCode(code);
      if (IsCommon(line)) items.push_back(ReplaceText(line, "●", ""));
    }
  }
  std::string header;
  for (const std::string& code : codes) {
    // Codes are not sorted here, so a letter that returns gets another header: AED, BBD, ALL give
    // A, B, A. The header is added before the code's line is looked up.
    if (grouped == 1 && code.substr(0, 1) != header) {
      header = code.substr(0, 1);
      items.push_back(header);
    }
    const std::string line = CurrencyLineForCode(code);
    if (commonFirst && IsCommon(line)) continue;
    if (!line.empty()) items.push_back(line);
  }
}

std::string QueryCurrencyRate(std::string_view fromCode, std::string_view toCode, std::string_view amount, int mode,
                              std::string* rateTime) {
  const std::string answer = RateServiceGet("/apistore/currencyservice/currency?fromCurrency=" + QueryValue(fromCode) +
                                            "&toCurrency=" + QueryValue(toCode) + "&amount=" + QueryValue(amount));
  // The keys are matched without their opening quote, so a longer key ending in "date" or "time"
  // fits as well.
  if (rateTime) *rateTime = TextBetween(answer, "date\":\"", "\"") + " " + TextBetween(answer, "time\":\"", "\"");
  switch (mode) {
    // The amount is cut at the closing brace and the rate at a comma, so both depend on where the
    // service puts these fields. They are returned as text; the caller reads the number.
    case kConvertedAmount: return TextBetween(answer, "\"convertedamount\":", "}");
    case kRate: return TextBetween(answer, "\"currency\":", ",");
    default: return answer;
  }
}
