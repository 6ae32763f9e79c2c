// libFuzzer target: the download list "UpdateTemp.tmp" as the updater reads it, and the path
// rules applied to each row's local path.
#include "common/text.h"
#include "fuzz_support.h"
#include "updater/updatelist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& folder = fuzzing::ScratchProgramFolder();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const DownloadRecord& record : ParseUpdateList(text, folder).records) {
    LastPathSegment(record.localPath);
    FolderOfPath(record.localPath);
    ContainsText(record.localPath, kMainProgramFile);
    const std::string target = ConfinedTarget(record.localPath, folder);
    if (!target.empty() && target.compare(0, folder.size() + 1, folder + "/") != 0) __builtin_trap();
  }
  return 0;
}
