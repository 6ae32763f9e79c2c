#pragma once
// Files and folders named by GBK paths ("\" or "/" as separators); names on disk are UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The on-disk (UTF-8, "/"-separated) form of a GBK path.
std::string NativePath(std::string_view gbkPath);
// The GBK form of an on-disk path.
std::string SystemPath(std::string_view nativePath);

// The whole file; empty when it is missing, cannot be read or is no regular file (a named pipe
// or a device reads as missing, so a read never waits).
std::string ReadWholeFile(std::string_view path);
// Creates the file or replaces its whole content, through a new file renamed over the old one:
// the write never waits on what stands at the path, and a failed write leaves the old content.
// A replaced file keeps its permissions; a linked file is replaced where the link leads.
bool WriteWholeFile(std::string_view path, std::string_view bytes);
bool DeleteFile(std::string_view path);
// Deletes the file at an on-disk path (one whose name GBK may not spell).
bool DeleteNativeFile(std::string_view nativePath);
// True for an existing file or folder.
bool PathExists(std::string_view path);
bool FolderExists(std::string_view path);
// Creates one folder level; true when it was created.
bool CreateFolder(std::string_view path);

// Windows wildcard match: "*" and "?", ASCII letter case ignored, GBK characters whole.
bool WildcardMatch(std::string_view name, std::string_view pattern);
// GBK names of the files (not folders) of a folder matching a wildcard, in the order the
// file system reports them; dot-files are listed like any other.
std::vector<std::string> ListFolder(std::string_view folder, std::string_view wildcard);

struct FolderEntry {
  std::string name;        // GBK, as ListFolder lists it ("?" for what GBK cannot spell)
  std::string nativeName;  // as the file system gives it
};
// ListFolder's files with their on-disk names: two names alike in GBK stay apart.
std::vector<FolderEntry> ListFolderEntries(std::string_view folder, std::string_view wildcard);

}  // namespace platform
