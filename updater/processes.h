#pragma once
// Ending the programs an update replaces.
#include <string>
#include <string_view>

// Ends the process (the own one when `idGiven` is false) and waits until it has exited, so its
// files can be replaced; true exactly when it was told to end.
bool EndProcessById(int processId, bool idGiven);
// The first running process, other than the updater, whose program file is named `name` and
// lies in `folder` (anywhere when `folder` is empty); 0 when none. With `exact` false the
// names compare without letter case.
int FindProcessByName(std::string_view name, bool exact, std::string_view folder = {});
// True when the process runs exactly this program file.
bool ProcessRunsFile(int processId, std::string_view programFile);
