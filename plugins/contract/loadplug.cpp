// The export layer: LoadPlug copies the host's texts (a null address is the empty text), so
// PluginEntry never holds the host's memory beyond the call.
#include "plugins/contract/plugin.h"

extern "C" __attribute__((visibility("default"))) std::intptr_t LoadPlug(
    const char* hostTitle, const char* hostVersion, const char* hostFolder,
    std::intptr_t hostWindow, std::intptr_t hostBlockAddress, std::intptr_t* descriptorOut,
    const char* handshakeToken, const char* hostReserved, std::intptr_t hostBlockLength) {
  auto copy = [](const char* text) { return std::string(text ? text : ""); };
  return PluginEntry(copy(hostTitle), copy(hostVersion), copy(hostFolder), hostWindow,
                     hostBlockAddress, descriptorOut, copy(handshakeToken), copy(hostReserved),
                     hostBlockLength);
}
