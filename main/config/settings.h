#pragma once
// Settings of the main program: keys of its section of setup.ini, with the built-in defaults.
#include "common/numbers.h"
#include "platform/ini.h"

#include <chrono>
#include <string>
#include <string_view>

inline constexpr std::string_view kMainSettingsSection = "TradelarkMain";

// The key of the configuration text as the server serves it.
inline std::string ConfigKeySetting() {
  return platform::ReadSetting(kMainSettingsSection, "ConfigKey", "<-KipaLod4.2/q/q->");
}
// Scheme and host of the product's web server (primary and fallback configuration).
inline std::string ProductServerAddress() {
  return platform::ReadSetting(kMainSettingsSection, "ProductServerAddress", "https://www.velmora.cn");
}
// Scheme and host of the product's second web server.
inline std::string SecondServerAddress() {
  return platform::ReadSetting(kMainSettingsSection, "SecondServerAddress", "https://soft.velmora.cn");
}
// The product's web site.
inline std::string ProductSiteAddress() {
  return platform::ReadSetting(kMainSettingsSection, "ProductSiteAddress", "https://www.velmora.cn");
}
// Scheme and host of the US marketplace (the marketplace search).
inline std::string MarketplaceUsAddress() {
  return platform::ReadSetting(kMainSettingsSection, "MarketplaceUsAddress", "https://www.amazon.com");
}
// Scheme and host of the web search.
inline std::string WebSearchAddress() {
  return platform::ReadSetting(kMainSettingsSection, "WebSearchAddress", "https://www.baidu.com");
}
// The time one configuration request of a load may take in all, so a silent server leads into
// the fallbacks long before the loading watchdog restarts the program.
inline std::chrono::seconds ConfigRequestTimeout() {
  return std::chrono::seconds(PositiveSetting(kMainSettingsSection, "ConfigRequestTimeout", 6));
}
