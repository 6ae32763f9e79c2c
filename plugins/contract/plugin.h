#pragma once
// The plug-in side of the contract. Every plug-in library links the export layer (LoadPlug)
// and PluginEntry from here and supplies two things of its own:
//   - the constant `ThisPlugin` (its descriptor text and which host values it keeps),
//   - `CreatePluginWindow()`, in its own window file, building its PluginWindow.
#include "platform/ui/controls.h"
#include "platform/ui/session.h"
#include "plugins/contract/contract.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

struct PluginDefinition {
  const char* descriptor;  // the PluginDescriptor constant, CR LF between fields
  // Variant two (9zAssist, 2aLabelSmith, 2bCodeProbe) keeps HostTitle, HostVersion and
  // HostBlockLength as well; every plug-in keeps HostFolder and HostBlockAddress.
  bool keepsHostTexts;
};
extern const PluginDefinition ThisPlugin;

// Builds the plug-in's window (866 x 589, top-level, not shown); defined by each plug-in.
QWidget* CreatePluginWindow();

// Kept host values, owned by the plug-in.
extern std::string HostFolder;   // program folder, no trailing separator
extern std::string HostTitle;    // variant two only
extern std::string HostVersion;  // variant two only
extern std::intptr_t HostBlockAddress;
extern std::intptr_t HostBlockLength;  // variant two only
extern QPointer<QWidget> PluginWindow;

// The routine behind LoadPlug: checks the handshake, hands over the descriptor, keeps the
// host values and creates PluginWindow once. Returns the window (as a handle) or 0.
std::intptr_t PluginEntry(const std::string& title, const std::string& version,
                          const std::string& folder, std::intptr_t hostWindow,
                          std::intptr_t hostBlockAddress, std::intptr_t* descriptorOut,
                          const std::string& token, const std::string& reserved,
                          std::intptr_t hostBlockLength);

// Fields of this plug-in's own descriptor.
std::string PluginName();
std::string PluginDescription();

constexpr int kPluginWindowWidth = 866;
constexpr int kPluginWindowHeight = 589;
// A new PluginWindow with the given controls: skinned, 866 x 589, caption = PluginName(). A
// tool's session closes as its teardown begins.
platform::ui::Window* NewPluginWindow(const std::vector<platform::ui::ControlSpec>& controls);
