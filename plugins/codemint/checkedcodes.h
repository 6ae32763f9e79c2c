#pragma once
// The ticked items of the generator's code list.
#include "common/text.h"

#include <string>
#include <string_view>

class QListWidget;

// The ticked items' texts in list order, joined by the separator; "" when none is ticked.
std::string JoinCheckedCodes(const QListWidget& list, std::string_view separator = "\r\n");
// Appends the ticked items' texts, in list order.
void CollectCheckedCodes(const QListWidget& list, TextArray& codes);
