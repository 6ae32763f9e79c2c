#include "updater/processes.h"

#include "platform/files.h"
#include "platform/process.h"
#include "updater/updatelist.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

constexpr auto kExitWait = std::chrono::seconds(10);

std::string Lower(std::string text) {
  for (char& c : text) c = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
  return text;
}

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
  if (processId <= 0 || !platform::EndProcess(processId)) return false;
  const auto deadline = std::chrono::steady_clock::now() + kExitWait;
  while (platform::ProcessRunning(processId) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return true;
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
  const std::string wanted = exact ? std::string(name) : Lower(std::string(name));
  for (const auto& [id, fileName] : processes_)
    if ((exact ? fileName : Lower(fileName)) == wanted) return id;
  return 0;
}

void ProcessList::Remove(int processId) {
  std::erase_if(processes_, [processId](const auto& process) { return process.first == processId; });
}

bool ProcessRunsFile(int processId, std::string_view programFile) {
  const std::string file = platform::ProcessProgramFile(processId);
  return !file.empty() && OnDisk(file) == OnDisk(programFile);
}
