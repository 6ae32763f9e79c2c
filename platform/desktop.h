#pragma once
// The user's desktop: special folders (XDG) and launchers (freedesktop .desktop files).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The special folders the system asks for by kind.
enum class SpecialFolder {
  Documents, Desktop, Fonts, StartMenu, Programs, Startup, ApplicationData, System, Temporary, Cache
};
// The folder as a GBK path without a trailing separator; empty when this desktop has none.
std::string SpecialFolderLocation(SpecialFolder folder);

// The file name of a launcher on this desktop.
constexpr std::string_view kShortcutSuffix = ".desktop";

struct DesktopLauncher {
  std::string name;         // GBK
  std::string program;      // GBK path of the program file
  std::vector<std::string> arguments;  // GBK
  std::string workingFolder;  // GBK
  std::string icon;         // GBK path or icon name; empty for none
  std::string description;  // GBK
};
// The launcher file's text (UTF-8, as the freedesktop format requires).
std::string DesktopLauncherText(const DesktopLauncher& launcher);
// Writes the launcher file, replacing an older one, and marks it runnable as desktops expect.
bool WriteDesktopLauncher(std::string_view path, const DesktopLauncher& launcher);

// True when a folder lies inside a folder that an archive tool extracted into for viewing
// (File Roller and Engrampa ".fr-*", Ark "ark-*", Xarchiver "xa-*" in a temporary folder).
bool IsArchiveToolFolder(std::string_view folder);

}  // namespace platform
