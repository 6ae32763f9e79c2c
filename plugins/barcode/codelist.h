#pragma once
// The code lists of the barcode tools' list boxes: one code per line.
#include <string>
#include <string_view>
#include <vector>

// Lines split at CR LF (a bare LF, as Qt's edit boxes give, counts the same): an empty line
// between two others stays an empty code, a line break at the very end adds no line, and an
// empty text gives no lines.
std::vector<std::string> SplitCodeList(std::string_view text);
