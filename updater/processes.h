#pragma once
// Ending the programs an update replaces.
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Tells the process (the own one when `idGiven` is false) to end; true exactly when it was told.
bool EndProcessById(int processId, bool idGiven);
// Waits until every one of the processes has exited, so their files can be replaced; those
// still running after `wait` are ended by force and waited for as long again. Meant for a
// worker: false, at once, when the worker is told to stop.
bool AwaitProcessesEnd(std::vector<int> processIds, std::chrono::milliseconds wait);
// The first running process, other than the updater, whose program file is named `name` and
// lies in `folder` (anywhere when `folder` is empty); 0 when none. With `exact` false the
// names compare without letter case.
int FindProcessByName(std::string_view name, bool exact, std::string_view folder = {});
// The running processes that FindProcessByName would consider, taken in one scan, so a long
// download list asks about every row without walking all processes again for each.
class ProcessList {
 public:
  explicit ProcessList(std::string_view folder = {});
  // As FindProcessByName, among the processes of the scan still listed.
  int FindByName(std::string_view name, bool exact) const;
  // Takes an ended process off the list, as a new scan would no longer find it.
  void Remove(int processId);

 private:
  std::vector<std::pair<int, std::string>> processes_;  // id, program file name
};
// True when the process runs exactly this program file.
bool ProcessRunsFile(int processId, std::string_view programFile);
