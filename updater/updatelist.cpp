#include "updater/updatelist.h"

#include "common/text.h"
#include "platform/files.h"
#include "platform/programfolder.h"

#include <algorithm>
#include <filesystem>

const std::string kMainProgramFile = std::string("TradelarkMain") + std::string(platform::kProgramSuffix);

UpdateList ParseUpdateList(std::string_view text, std::string_view updaterFolder) {
  UpdateList list;
  list.openUrl = TextBetween(text, "[OpenURL]", "[/OpenURL]");
  const std::string folderPrefix = std::string(updaterFolder) + "\\";
  for (const std::string& line : SplitText(TextBetween(text, "[URL]", "[/URL]"), "\r\n")) {
    const std::vector<std::string> fields = SplitText(line, ",");
    if (fields.size() < 3) continue;
    DownloadRecord record;
    record.runFlag = fields[0] == "1" ? 1 : 0;
    record.url = fields[1];
    record.localPath = ReplaceText(fields[2], kLocalFolderToken, folderPrefix);
    if (fields.size() > 3) record.sha256 = fields[3];
    list.records.push_back(std::move(record));
  }
  return list;
}

namespace {

// 1-based position of the last "\" or "/"; -1 when there is none.
int LastSeparator(std::string_view path) { return std::max(FindLastText(path, "\\"), FindLastText(path, "/")); }

}  // namespace

// Both separators count: the updater's folder itself is written with "/".
std::string LastPathSegment(std::string_view path) {
  const int at = LastSeparator(path);
  return std::string(at < 0 ? path : path.substr(at));
}

std::string FolderOfPath(std::string_view path) {
  const int at = LastSeparator(path);
  return at < 0 ? std::string() : std::string(path.substr(0, at));
}

std::string ConfinedTarget(std::string_view localPath, std::string_view folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path base = fs::weakly_canonical(fs::path(platform::NativePath(folder)), error);
  if (error || localPath.empty()) return {};
  fs::path target(platform::NativePath(localPath));
  if (target.is_relative()) target = base / target;
  target = target.lexically_normal();
  if (!target.has_filename()) return {};
  // Resolve linked folders on the way, but not the file itself: the download replaces the
  // file (or link) in place.
  const fs::path parent = fs::weakly_canonical(target.parent_path(), error);
  if (error) return {};
  const fs::path inside = parent.lexically_relative(base);
  if (inside.empty() || *inside.begin() == "..") return {};
  return (parent / target.filename()).string();
}
