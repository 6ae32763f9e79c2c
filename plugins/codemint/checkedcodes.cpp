#include "plugins/codemint/checkedcodes.h"

#include "platform/ui/controls.h"

#include <QListWidget>

std::string JoinCheckedCodes(const QListWidget& list, std::string_view separator) {
  TextArray codes;
  CollectCheckedCodes(list, codes);
  std::string joined;
  for (const std::string& code : codes) {
    if (&code != &codes.front()) joined += separator;
    joined += code;
  }
  return joined;
}

void CollectCheckedCodes(const QListWidget& list, TextArray& codes) {
  for (int row = 0; row < list.count(); ++row) {
    if (platform::ui::IsItemChecked(&list, row)) codes.push_back(platform::ui::ItemText(&list, row));
  }
}
