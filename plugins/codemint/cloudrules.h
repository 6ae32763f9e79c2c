#pragma once
// The generator's cloud rules: the EAN country list and the banned UPC number-system digits,
// read from the product's web server at start, and the built-in country list.
#include "common/text.h"

#include <string>
#include <string_view>
#include <vector>

struct CountryEntry {
  std::string code;  // as the list gives it, for example "690"
  std::string name;
};
// Position n belongs to entry n of the country choice box.
using CountryTable = std::vector<CountryEntry>;

// 65 lines "code|name" joined by CR LF, used when the server's list is empty.
extern const std::string_view CountryPrefixList;

constexpr std::string_view kCountryRulePath = "/soft/tradelark/EanCountryId.txt";
constexpr std::string_view kBanRulePath = "/soft/tradelark/BanUPC.txt";

// The rule file's address on the product's web server ([1CodeMint] ProductServerAddress).
std::string RuleFileAddress(std::string_view path);

// The country entries of the server's lines, or of the built-in list when there are no lines.
// A line gives an entry when it holds "|": the code before the first "|", the name after the
// last one. A code the generator cannot write as three digits (not one to three digits)
// gives no entry.
CountryTable CountryEntries(const TextArray& countryLines);

// The number-system digits "1" to "9" that no ban line contains, in order; "0" never.
TextArray OfferedNumberSystems(const TextArray& banLines);
