#include "main/config/configtext.h"

#include "common/numbers.h"
#include "common/text.h"
#include "main/config/configcipher.h"
#include "platform/programfolder.h"

#include <mutex>

namespace {

// The accepted configuration and its record change together, under the lock, so a reader on
// the window thread never sees a refresh half done.
std::mutex acceptedMutex;
std::string heldConfig;
RemoteConfig remoteConfig;

std::string Tagged(std::string_view text, std::string_view name) {
  const std::string open = "<" + std::string(name) + ">";
  const std::string close = "</" + std::string(name) + ">";
  return TextBetween(text, open, close);
}

}  // namespace

std::string DecipherHeldConfig(std::string_view held) {
  if (held.empty()) return {};
  return Rc4(held, MachineKey());
}

bool IsConfigText(std::string_view text) { return !text.empty() && FindText(text, kConfigSignature) > 0; }

std::string ExpandConfigPlaceholders(std::string_view value) {
  constexpr std::string_view placeholder = "local://";
  const std::string folder = platform::ProgramFolder() + "\\";
  std::string expanded;
  int from = 1;
  for (int at; (at = FindText(value, placeholder, from, true)) > 0; from = at + static_cast<int>(placeholder.size())) {
    expanded.append(value.substr(from - 1, at - from));
    expanded += folder;
  }
  if (from <= static_cast<int>(value.size())) expanded.append(value.substr(from - 1));
  std::erase(expanded, '\t');
  return expanded;
}

std::string ReadConfigKeyFrom(std::string_view held, std::string_view key, std::string_view section) {
  const std::string text = DecipherHeldConfig(held);
  const std::string value = section.empty() ? Tagged(text, key) : Tagged(Tagged(text, section), key);
  return ExpandConfigPlaceholders(value);
}

std::string ReadConfigKey(std::string_view key, std::string_view section) {
  return ReadConfigKeyFrom(HeldConfig(), key, section);
}

std::string ChosenSection(std::string_view held) {
  const bool ownSection = ReadConfigKeyFrom(held, "是否采用主配置", kVersionSection) == "0";
  return std::string(ownSection ? kVersionSection : kGeneralSection);
}

RemoteConfig ReadRemoteConfig(std::string_view held) {
  RemoteConfig config;
  config.masterSwitch = ReadConfigKeyFrom(held, "总开关");
  config.newestVersion = TruncatedRealInt32(ReadConfigKeyFrom(held, "最新版本代号", kMainSection));
  config.forcedUpdate = ReadConfigKeyFrom(held, "强制更新", kMainSection);
  config.updateList = ReadConfigKeyFrom(held, "更新地址列表", kMainSection);
  config.updateNotes = ReadConfigKeyFrom(held, "更新说明", kMainSection);
  config.openAfterUpdate = ReadConfigKeyFrom(held, "更新完成打开网址", kMainSection);
  config.refreshPeriod = ReadConfigKeyFrom(held, "刷新配置时间", kMainSection);
  config.popupPage = ReadConfigKeyFrom(held, "自动弹出", kMainSection);
  const std::string chosen = ChosenSection(held);
  config.versionNotes = ReadConfigKeyFrom(held, "更新说明", chosen);
  config.switchOffNotice = ReadConfigKeyFrom(held, "禁止提示", chosen);
  config.switchOffPage = ReadConfigKeyFrom(held, "禁止时打开URL", chosen);
  config.homePage = ReadConfigKeyFrom(held, "首页URL", chosen);
  config.autoRunFile = ReadConfigKeyFrom(held, "自动运行", chosen);
  config.title = ReadConfigKeyFrom(held, "软件标题", chosen);
  return config;
}

std::string HeldConfig() {
  std::lock_guard lock(acceptedMutex);
  return heldConfig;
}

RemoteConfig CurrentRemoteConfig() {
  std::lock_guard lock(acceptedMutex);
  return remoteConfig;
}

void AcceptConfig(std::string held, RemoteConfig record) {
  std::lock_guard lock(acceptedMutex);
  heldConfig = std::move(held);
  remoteConfig = std::move(record);
}
