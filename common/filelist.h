#pragma once
// File listing by wildcard.
#include "common/text.h"

#include <string_view>

// Appends the files of a folder that match a wildcard ("*", "?", letter case ignored) to the
// array, bare names or folder + name; returns the array's element count afterwards.
int ListFiles(std::string_view folder, std::string_view wildcard, TextArray& files,
              bool fullPaths = false);
// Lets waiting window events run (on the window thread; elsewhere it does nothing).
void PumpPendingInput();
