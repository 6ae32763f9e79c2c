#pragma once
// The built-in catalogue of Chinese currency names: 294 lines "name(CODE)" separated by CR LF,
// a leading "●" marking a common currency. Two blocks of 147 lines; the second repeats the
// first block's 138 shared lines after a head of its own, so the first line holding a code
// decides whether it counts as common.
#include <string>
#include <string_view>

const std::string& CurrencyCatalog();

// The first catalogue line that contains the code (its "●" kept); "" when none does. The
// search steps over double-byte characters, so a code never matches inside a Chinese name.
std::string CurrencyLineForCode(std::string_view code);
