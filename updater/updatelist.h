#pragma once
// The download list "UpdateTemp.tmp" that the main program leaves for the updater, and the
// path rules of its rows.
#include <string>
#include <string_view>
#include <vector>

// The main program's file, built in: the updater knows it without being told.
extern const std::string kMainProgramFile;
constexpr std::string_view kUpdateListFile = "UpdateTemp.tmp";
// Stands for the updater's folder at the start of a row's local path.
constexpr std::string_view kLocalFolderToken = "local:\\\\";

struct DownloadRecord {
  int runFlag = 0;         // 1: run or open the file after the update
  std::string url;
  std::string localPath;   // GBK, token expanded
  std::string sha256;      // optional fourth field: expected digest in hexadecimal
};

struct UpdateList {
  std::string openUrl;  // kept, not used further
  std::vector<DownloadRecord> records;
};

// Reads the [OpenURL] and [URL] blocks; a line with fewer than three fields is skipped.
UpdateList ParseUpdateList(std::string_view text, std::string_view updaterFolder);

// The part after the last "/" or "\"; the whole text when it holds neither.
std::string LastPathSegment(std::string_view path);
// The text up to and including the last "\" or "/"; empty when there is none.
std::string FolderOfPath(std::string_view path);

// The on-disk path a row writes, with "\" read as a separator and a relative path taken inside
// the folder; empty when the path leaves the folder (also through ".." or a linked folder).
std::string ConfinedTarget(std::string_view localPath, std::string_view folder);
