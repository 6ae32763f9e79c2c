#pragma once
// The currency-rate web service: its list of supported codes and one conversion. Both block
// the calling thread (a worker) for the request; the address and key are [4RateDesk] settings.
#include "common/text.h"

#include <string>
#include <string_view>

constexpr std::string_view kRateSettingsSection = "4RateDesk";
constexpr std::string_view kDefaultRateServiceAddress = "http://rateservice.example";
constexpr std::string_view kDefaultRateServiceApiKey = "a83d07c6e1f94b25d06a7c3e92b1f458";

// Items of the currency lists: with `commonFirst`, "常见货币" and the common currencies first
// (their "●" removed); then, with `grouped` 1, a one-letter header before each run of codes
// with a new first letter; then every listed code's catalogue line. A code listed again counts
// once; codes the catalogue lacks are dropped. Returns nothing when the service cannot be reached.
void FetchCurrencyCodes(TextArray& items, int grouped, bool commonFirst);

// Query results (`mode`): 0 the converted amount, 1 the rate, other values the whole answer.
constexpr int kConvertedAmount = 0;
constexpr int kRate = 1;

// Converts the amount from one currency to another; `rateTime` gets the rate's date and time,
// a blank between them. Empty texts (the blank aside) when the service cannot be reached.
std::string QueryCurrencyRate(std::string_view fromCode, std::string_view toCode, std::string_view amount = "0",
                              int mode = kConvertedAmount, std::string* rateTime = nullptr);
