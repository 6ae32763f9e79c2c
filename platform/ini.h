#pragma once
// INI profiles read and written one key at a time, as the Windows profile calls do.
#include <string>
#include <string_view>

namespace platform {

// The value of a key; section and key names compare without ASCII letter case; blanks around
// the value and one pair of enclosing quotes are dropped. A missing key gives the default.
std::string ReadIni(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view defaultValue = {});
// Sets one key, creating the file, section or key as needed and keeping every other line. CR
// and LF in the value are written as blanks, so a value never adds a line.
bool WriteIni(std::string_view file, std::string_view section, std::string_view key,
              std::string_view value);

// The setting of a deliverable: its section of "setup.ini" in the program folder.
std::string ReadSetting(std::string_view section, std::string_view key, std::string_view defaultValue);

}  // namespace platform
