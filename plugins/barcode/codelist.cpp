/*
 * Cuts the text at each line feed and drops one carriage return directly before it.
 */
#include "plugins/barcode/codelist.h"

std::vector<std::string> SplitCodeList(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t lineEnd = end;
    // The bound keeps an empty line from looking at a byte before its own start.
    if (lineEnd > start && text[lineEnd - 1] == '\r') --lineEnd;
    lines.emplace_back(text.substr(start, lineEnd - start));
    start = end + 1;
  }
  return lines;
}
