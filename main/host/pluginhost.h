#pragma once
// The plug-in registry, the tool list and the host side of the LoadPlug contract: plug-ins are
// listed from the "plug" folder and its registry "plug\setup.ini", loaded when first picked
// (or at start-up when they start by themselves and are not embedded), embedded over the home
// page panel and switched by the tool list.
//
// A window handle is the plug-in window's QWidget* as an integer. The record also keeps the
// results 0 (refused), -1 (library not loadable) and -2 (no LoadPlug export); these are never
// used as addresses, and a handle whose window no longer exists has no effect.
#include "platform/ui/picturegroup.h"
#include "tradelark/version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConfigWatchdog;
class QListWidget;
class QWidget;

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

constexpr std::string_view kHostTitle = kProgramTitle;
constexpr std::string_view kHostVersion = kProgramVersion;
constexpr std::string_view kHomeEntryText = "    首   页";

// Upper-case hexadecimal MD5 of the bytes.
std::string DescriptorDigest(std::string_view bytes);

// The records of the listed library files that the registry text has a block for, in the
// order of the list.
std::vector<PluginRecord> ReadPluginRegistry(std::string_view registry, const std::vector<std::string>& files,
                                             std::string_view plugFolder);

void EmbedWindow(std::intptr_t child, std::intptr_t parent);
// A value left out keeps the window's current one.
void FitWindowToArea(std::intptr_t window, std::optional<int> top = {}, std::optional<int> left = {},
                     std::optional<int> height = {}, std::optional<int> width = {});
// Queued: switching never waits for a plug-in's window.
void ShowPluginWindow(std::intptr_t handle, bool show);
// The NUL-terminated text at an address; 0 gives the empty text.
std::string CopyTextAt(std::intptr_t address);

// The controls the host works with.
struct PluginHostControls {
  QListWidget* toolList;  // "列表框EX_菜单"
  QWidget* homePanel;     // the plug-in windows are laid over it
  QWidget* browserFrame;  // the home page's browser, shown for the home entry only
};

class PluginHost {
 public:
  // The window is the plug-ins' host window; the watchdog waits while the user reads why
  // start-up cannot go on.
  PluginHost(QWidget* window, const PluginHostControls& controls, ConfigWatchdog& watchdog);

  // Builds the plug-in table from the plug folder and its registry, loads the plug-ins that
  // start by themselves and fills the tool list. Ends the program when no plug-in is registered.
  void LoadPlugins();

  // Loads the library and calls its LoadPlug; embeds the window over the given rectangle when
  // the descriptor says so, shows it and returns its handle (0, -1 or -2 on failure, see above).
  // descriptor receives the plug-in's descriptor text. hostWindowHandle is not used.
  std::intptr_t LoadPlugin(std::string_view path, std::intptr_t hostWindowHandle, int top, int left,
                           int height, int width, std::string& descriptor);

  void HideAllPluginWindows();
  // Shows record `number` (1-based) and hides every other record's window.
  void ShowOnlyPlugin(int number);

  // The tool list's selection event; entryIndex is 1-based (1 is the home entry).
  void OnToolListSelect(int entryIndex);

  // Listing order; record i (1-based) belongs to tool-list entry i + 1.
  std::vector<PluginRecord>& PluginTable() { return pluginTable_; }
  // The text of the tool-list entry picked last.
  const std::string& CurrentToolText() const { return currentToolText_; }
  void SetCurrentToolText(std::string text) { currentToolText_ = std::move(text); }

 private:
  // LoadPlugin over the home page panel.
  std::intptr_t LoadOverHomePanel(const std::string& path, std::string& descriptor);

  QWidget* window_;
  PluginHostControls controls_;
  ConfigWatchdog& watchdog_;
  platform::PictureGroup toolIcons_;  // the tool list's icons
  std::vector<PluginRecord> pluginTable_;
  std::string currentToolText_;
  // Reserved host data block handed to every plug-in (arguments 5 and 9); its content is unused.
  char hostBlock_[256] = {};
};
