#pragma once
// The LoadPlug contract between the host and its plug-ins; the host and every plug-in compile
// this same header, so both hold the same handshake constant.
//
// The nine arguments were 32 bits wide on the original platform and carry addresses, so here
// they are pointer-wide; a window handle is the plug-in window's QWidget*.
#include <cstdint>
#include <string_view>

// The 12-character handshake text. A plug-in answers only to exactly these bytes.
constexpr std::string_view kPluginHandshakeToken = "TlkVm2016Hs7";
static_assert(kPluginHandshakeToken.size() == 12);

constexpr const char kLoadPlugExport[] = "LoadPlug";

extern "C" {
using LoadPlugFunction = std::intptr_t (*)(const char* hostTitle, const char* hostVersion,
                                           const char* hostFolder, std::intptr_t hostWindow,
                                           std::intptr_t hostBlockAddress,
                                           std::intptr_t* descriptorOut,
                                           const char* handshakeToken, const char* hostReserved,
                                           std::intptr_t hostBlockLength);
}

// PluginDescriptor fields: value between opening and closing tag, fields separated by CR LF.
constexpr std::string_view kTagName = "[插件名称]", kTagNameEnd = "[/插件名称]";
constexpr std::string_view kTagVersion = "[插件版本]", kTagVersionEnd = "[/插件版本]";
constexpr std::string_view kTagEmbedded = "[是否嵌入]", kTagEmbeddedEnd = "[/是否嵌入]";
constexpr std::string_view kTagAutoStart = "[是否自启]", kTagAutoStartEnd = "[/是否自启]";
constexpr std::string_view kTagDescription = "[插件说明]", kTagDescriptionEnd = "[/插件说明]";
