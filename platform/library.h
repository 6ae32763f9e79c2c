#pragma once
// Shared libraries (the plug-ins) loaded by path.
#include <string_view>

namespace platform {

// True for a 64-bit ELF image of this machine's byte order whose program headers, and the file
// part of every segment they describe, lie inside the bytes. The dynamic loader maps segments
// as the headers describe them: one that reaches past the end of a cut file faults (a bus
// error) inside the loader, which no caller could survive.
bool ElfSegmentsInside(std::string_view image);

// Loads the library at the (GBK) path with dlopen (RTLD_NOW | RTLD_LOCAL), only when it is a
// regular file that passes the check above; null when it is missing, cut or not loadable.
void* LoadLibraryFile(std::string_view path);

}  // namespace platform
