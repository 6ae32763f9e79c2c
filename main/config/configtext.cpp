#include "main/config/configtext.h"

#include "common/numbers.h"
#include "common/text.h"
#include "main/config/configcipher.h"
#include "platform/programfolder.h"

namespace {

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

ParsedConfig::ParsedConfig(std::string held, std::string_view machineKey)
    : held_(std::move(held)), text_(Rc4(held_, machineKey)) {}

std::string ParsedConfig::Key(std::string_view key, std::string_view section) const {
  const std::string value = section.empty() ? Tagged(text_, key) : Tagged(Tagged(text_, section), key);
  return ExpandConfigPlaceholders(value);
}

std::string ParsedConfig::ChosenSection() const {
  const bool ownSection = Key("是否采用主配置", kVersionSection) == "0";
  return std::string(ownSection ? kVersionSection : kGeneralSection);
}

RemoteConfig ParsedConfig::Record() const {
  RemoteConfig config;
  config.masterSwitch = Key("总开关");
  config.newestVersion = TruncatedRealInt32(Key("最新版本代号", kMainSection));
  config.forcedUpdate = Key("强制更新", kMainSection);
  config.updateList = Key("更新地址列表", kMainSection);
  config.updateNotes = Key("更新说明", kMainSection);
  config.openAfterUpdate = Key("更新完成打开网址", kMainSection);
  config.refreshPeriod = Key("刷新配置时间", kMainSection);
  config.popupPage = Key("自动弹出", kMainSection);
  const std::string chosen = ChosenSection();
  config.versionNotes = Key("更新说明", chosen);
  config.switchOffNotice = Key("禁止提示", chosen);
  config.switchOffPage = Key("禁止时打开URL", chosen);
  config.homePage = Key("首页URL", chosen);
  config.autoRunFile = Key("自动运行", chosen);
  config.title = Key("软件标题", chosen);
  return config;
}

std::string ReadConfigKeyFrom(std::string_view held, std::string_view key, std::string_view section) {
  return ParsedConfig(std::string(held), MachineKey()).Key(key, section);
}

RemoteConfig ReadRemoteConfig(std::string_view held) { return ParsedConfig(std::string(held), MachineKey()).Record(); }
