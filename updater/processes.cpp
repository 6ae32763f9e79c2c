#include "updater/processes.h"

#include "common/text.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/worker.h"
#include "updater/updatelist.h"

#include <filesystem>

namespace {

// Linked folders resolved, so a folder named through a link still matches /proc's paths.
std::filesystem::path OnDisk(std::string_view gbkPath) {
  std::error_code ignored;
  return std::filesystem::weakly_canonical(platform::NativePath(gbkPath), ignored);
}

bool LiesIn(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const std::filesystem::path inside = file.parent_path().lexically_relative(folder);
  return !inside.empty() && *inside.begin() != "..";
}

}  // namespace

bool EndProcessById(int processId, bool idGiven) {
  if (!idGiven) processId = platform::CurrentProcessId();
  return processId > 0 && platform::EndProcess(processId);
}

bool AwaitProcessesEnd(std::vector<int> processIds, std::chrono::milliseconds wait) {
  // Drops the ended ones; true once none is left or the time is up.
  const auto awaitUntil = [&processIds](std::chrono::steady_clock::time_point deadline) {
    while (true) {
      std::erase_if(processIds, [](int id) { return !platform::ProcessRunning(id); });
      if (processIds.empty() || std::chrono::steady_clock::now() >= deadline) return true;
      if (!platform::Wait(20)) return false;
    }
  };
  if (!awaitUntil(std::chrono::steady_clock::now() + wait)) return false;
  if (processIds.empty()) return true;
  for (const int id : processIds) platform::EndProcess(id, true);
  return awaitUntil(std::chrono::steady_clock::now() + wait);
}

int FindProcessByName(std::string_view name, bool exact, std::string_view folder) {
  return ProcessList(folder).FindByName(name, exact);
}

ProcessList::ProcessList(std::string_view folder) {
  const std::filesystem::path base = OnDisk(folder);
  const int self = platform::CurrentProcessId();
  for (const int id : platform::RunningProcessIds()) {
    if (id == self) continue;
    const std::string file = platform::ProcessProgramFile(id);
    if (file.empty()) continue;
    if (!folder.empty() && !LiesIn(OnDisk(file), base)) continue;
    processes_.emplace_back(id, LastPathSegment(file));
  }
}

int ProcessList::FindByName(std::string_view name, bool exact) const {
  const std::string wanted = exact ? std::string(name) : LowerAsciiBytes(name);
  for (const auto& [id, fileName] : processes_)
    if ((exact ? fileName : LowerAsciiBytes(fileName)) == wanted) return id;
  return 0;
}

void ProcessList::Remove(int processId) {
  std::erase_if(processes_, [processId](const auto& process) { return process.first == processId; });
}

bool ProcessRunsFile(int processId, std::string_view programFile) {
  const std::string file = platform::ProcessProgramFile(processId);
  return !file.empty() && OnDisk(file) == OnDisk(programFile);
}
