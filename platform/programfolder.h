#pragma once
#include <string>
#include <string_view>

namespace platform {

// The folder of the running program file, in GBK, without a trailing separator. Where its path
// holds characters GBK lacks, the GBK name shows them as "?" and NativePath leads every path
// inside it back to the folder on disk, so the program never uses files of another folder.
std::string ProgramFolder();
// Points the program folder elsewhere (tests use a fresh temporary folder each).
void SetProgramFolder(std::string_view gbkFolder);
// The same for a folder given by its on-disk (UTF-8) path, as the system names the running one.
void SetNativeProgramFolder(std::string_view nativeFolder);
// True, with both names, when the program folder's GBK name does not hold its on-disk path.
bool ProgramFolderOnDisk(std::string& gbkFolder, std::string& nativeFolder);

// This platform's file names for programs and plug-in libraries.
constexpr std::string_view kProgramSuffix = "";
constexpr std::string_view kPluginSuffix = ".so";
// A program's own icon lies beside it: the program file's name with this suffix.
constexpr std::string_view kProgramIconSuffix = ".png";
// True when a file name names a program file of this platform (no extension).
bool IsProgramFileName(std::string_view fileName);

}  // namespace platform
