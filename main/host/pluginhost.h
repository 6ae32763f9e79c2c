#pragma once
// The plug-in registry, the tool list and the host side of the LoadPlug contract: plug-ins are
// listed from the "plug" folder and its registry "plug\setup.ini", loaded when first picked
// (or at start-up when they start by themselves and are not embedded), embedded over the home
// page panel and switched by the tool list.
//
// A window handle is the plug-in window's QWidget* as an integer. The record also keeps the
// results 0 (refused), -1 (library not loadable) and -2 (no LoadPlug export); these are never
// used as addresses, and a handle whose window no longer exists has no effect.
#include "tradelark/version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
namespace platform {
class PictureGroup;
}

struct PluginRecord {
  std::string name;
  std::intptr_t window = 0;
  std::string version;
  std::string embedded;
  std::string autoStart;
  std::string description;
  std::string path;    // program folder + "\plug\" + library file name
  std::string digest;  // DescriptorDigest of the registry block without its CR LF pairs
};

// Listing order; record i (1-based) belongs to tool-list entry i + 1.
extern std::vector<PluginRecord> PluginTable;
// The text of the tool-list entry picked last.
extern std::string CurrentToolText;

constexpr std::string_view kHostTitle = kProgramTitle;
constexpr std::string_view kHostVersion = kProgramVersion;
constexpr std::string_view kHomeEntryText = "    首   页";

// Upper-case hexadecimal MD5 of the bytes.
std::string DescriptorDigest(std::string_view bytes);

// The records of the listed library files that the registry text has a block for, in the
// order of the list.
std::vector<PluginRecord> ReadPluginRegistry(std::string_view registry, const std::vector<std::string>& files,
                                             std::string_view plugFolder);

// Builds PluginTable from the plug folder and its registry, loads the plug-ins that start by
// themselves and fills the tool list. Ends the program when no plug-in is registered.
void LoadPlugins();

// Loads the library and calls its LoadPlug; embeds the window over the given rectangle when
// the descriptor says so, shows it and returns its handle (0, -1 or -2 on failure, see above).
// descriptor receives the plug-in's descriptor text. hostWindowHandle is not used.
std::intptr_t LoadPlugin(std::string_view path, std::intptr_t hostWindowHandle, int top, int left,
                         int height, int width, std::string& descriptor);

void EmbedWindow(std::intptr_t child, std::intptr_t parent);
// A value left out keeps the window's current one.
void FitWindowToArea(std::intptr_t window, std::optional<int> top = {}, std::optional<int> left = {},
                     std::optional<int> height = {}, std::optional<int> width = {});
// Queued: switching never waits for a plug-in's window.
void ShowPluginWindow(std::intptr_t handle, bool show);
void HideAllPluginWindows();
// Shows record `number` (1-based) and hides every other record's window.
void ShowOnlyPlugin(int number);
// The NUL-terminated text at an address; 0 gives the empty text.
std::string CopyTextAt(std::intptr_t address);

// Hands the host the window whose home page panel the plug-ins are laid over and whose tool list
// "列表框EX_菜单" lists them, with that list's icons; the routines work on it from then on.
void ConnectPluginHost(QWidget* window, platform::PictureGroup& toolIcons);

// The tool list's selection event; entryIndex is 1-based (1 is the home entry).
void OnToolListSelect(int entryIndex);
