#pragma once
// Queries about processes and the system folder.
#include <string>
#include <string_view>

// The calling process's id.
int CurrentProcessId();
// The full path of a process's program file (0: the calling process; 4, the System process
// of the original platform: the system folder); empty when it cannot be read.
std::string ModulePathOfProcess(int processId);
// The kernel forms "\SystemRoot\..." and "\??\..." of a module path as ordinary paths.
std::string ResolveKernelPath(std::string_view path);
// The system's program folder, with a closing separator.
std::string SystemFolder();
