#pragma once
// The remote configuration text: tagged values, sections, and the RemoteConfig record.
#include "tradelark/version.h"

#include <string>
#include <string_view>

inline constexpr std::string_view kConfigSignature = "VelmoraTradelark程序统一配置文件";
inline constexpr std::string_view kMainSection = "主配置";
inline constexpr std::string_view kVersionSection = "配置 支持软件=1 支持版本=" TRADELARK_VERSION;
inline constexpr std::string_view kGeneralSection = "通用配置";

// The values the update check acts on, read out of one accepted configuration.
struct RemoteConfig {
  std::string masterSwitch;      // 总开关 (whole text)
  int newestVersion = 0;         // 最新版本代号, truncated toward zero
  std::string forcedUpdate;      // 强制更新
  std::string updateList;        // 更新地址列表
  std::string updateNotes;       // 更新说明 of 主配置
  std::string openAfterUpdate;   // 更新完成打开网址
  std::string refreshPeriod;     // 刷新配置时间, milliseconds
  std::string popupPage;         // 自动弹出
  std::string versionNotes;      // 更新说明 of the chosen section: "0" switches off
  std::string switchOffNotice;   // 禁止提示
  std::string switchOffPage;     // 禁止时打开URL
  std::string homePage;          // 首页URL
  std::string autoRunFile;       // 自动运行
  std::string title;             // 软件标题
};

// The configuration text of a held (MachineKey-enciphered) configuration.
std::string DecipherHeldConfig(std::string_view held);
// True for a text that is a configuration: not empty and holding the signature.
bool IsConfigText(std::string_view text);
// "local://" in any letter case becomes the program folder and "\"; TABs are removed.
std::string ExpandConfigPlaceholders(std::string_view value);

// A held configuration with its text, deciphered once under the machine key given; every key
// is read from that text.
class ParsedConfig {
 public:
  ParsedConfig() = default;
  ParsedConfig(std::string held, std::string_view machineKey);

  const std::string& Held() const { return held_; }
  const std::string& Text() const { return text_; }
  bool IsValid() const { return IsConfigText(text_); }
  // One value: inside the section when one is given, else the first occurrence in the whole
  // text; empty when missing.
  std::string Key(std::string_view key, std::string_view section = {}) const;
  // The section of the per-version keys: the version section when its 是否采用主配置 is "0".
  std::string ChosenSection() const;
  RemoteConfig Record() const;

 private:
  std::string held_;
  std::string text_;
};

// The same for a held configuration under this machine's key.
std::string ReadConfigKeyFrom(std::string_view held, std::string_view key, std::string_view section = {});
RemoteConfig ReadRemoteConfig(std::string_view held);

