#include "common/text.h"
#include "platform/programfolder.h"
#include "plugins/contract/plugin.h"

std::string HostFolder;
std::string HostTitle;
std::string HostVersion;
std::intptr_t HostBlockAddress = 0;
std::intptr_t HostBlockLength = 0;
QPointer<QWidget> PluginWindow;

std::intptr_t PluginEntry(const std::string& title, const std::string& version,
                          const std::string& folder, std::intptr_t /*hostWindow*/,
                          std::intptr_t hostBlockAddress, std::intptr_t* descriptorOut,
                          const std::string& token, const std::string& /*reserved*/,
                          std::intptr_t hostBlockLength) {
  if (token != kPluginHandshakeToken) return 0;
  if (descriptorOut) *descriptorOut = reinterpret_cast<std::intptr_t>(ThisPlugin.descriptor);
  HostBlockAddress = hostBlockAddress;
  HostFolder = folder;
  // The shared routines inside the plug-in (the world-time reader, the web-access settings) read
  // their settings where the plug-in keeps its own: in the host's program folder.
  platform::SetProgramFolder(folder);
  if (ThisPlugin.keepsHostTexts) {
    HostTitle = title;
    HostVersion = version;
    HostBlockLength = hostBlockLength;
  }
  // A later call (hosts load stand-alone plug-ins at every pick) reuses the window.
  if (!PluginWindow) PluginWindow = CreatePluginWindow();
  return reinterpret_cast<std::intptr_t>(PluginWindow.data());
}

std::string PluginName() { return TextBetween(ThisPlugin.descriptor, kTagName, kTagNameEnd); }

std::string PluginDescription() {
  return TextBetween(ThisPlugin.descriptor, kTagDescription, kTagDescriptionEnd);
}

platform::ui::Window* NewPluginWindow(const std::vector<platform::ui::ControlSpec>& controls) {
  auto* window = new platform::ui::Window;
  platform::ui::BuildWindow(window, PluginName(), {kPluginWindowWidth, kPluginWindowHeight}, controls);
  return window;
}
