#pragma once
#include <string>
#include <string_view>

namespace platform {

// The folder of the running program file, in GBK, without a trailing separator.
std::string ProgramFolder();
// Points the program folder elsewhere (tests use a fresh temporary folder each).
void SetProgramFolder(std::string_view folder);

// This platform's file names for programs and plug-in libraries.
constexpr std::string_view kProgramSuffix = "";
constexpr std::string_view kPluginSuffix = ".so";
// True when a file name names a program file of this platform (no extension).
bool IsProgramFileName(std::string_view fileName);

}  // namespace platform
