#pragma once
// The keyword suggestion services of search engines and marketplaces: one source number selects
// the requests and how their answers are cut into suggestions.
#include "common/text.h"

#include <array>
#include <string>
#include <string_view>

// A suggestion service's scheme and host: a [2TermHarvest] setting with a public default.
struct SuggestionService {
  std::string_view settingKey;
  std::string_view defaultAddress;
};

extern const SuggestionService BaiduSuggest, GoogleSuggest, TaobaoSuggest, YahooSuggest,
    AmazonCnCompletion, AmazonUsCompletion, AmazonUkCompletion, AmazonJpCompletion, AliExpressKeyword,
    AlibabaKeyword, EbayUs;

// The address setting of a service as the settings file holds it, else its default.
std::string ServiceAddress(const SuggestionService& service);

// The source items of the harvester's source list, in list order; the number between "[" and
// "]" selects the source.
extern const std::array<std::string_view, 15> KeywordSourceItems;

// Asks the source for the completions of the keyword and appends what it cuts out of the answers
// to `results`. With `stripKeyword`, the keyword is taken out of the results of the services that
// repeat it. A failed request adds nothing. Always 1.
int FetchSuggestions(std::string_view keyword, int source, TextArray& results, bool stripKeyword = false);
