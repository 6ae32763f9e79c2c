#include "main/config/remoteconfig.h"

#include "common/httprequest.h"
#include "common/messages.h"
#include "main/config/configcipher.h"
#include "main/config/configfile.h"
#include "main/config/configtext.h"
#include "main/startup/loadingwindow.h"
#include "main/startup/restart.h"
#include "main/config/settings.h"
#include "main/update/update.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/worker.h"

namespace {

// The configuration at an address, deciphered with ConfigKey and held under the machine key.
// The request ends after ConfigRequestTimeout in all; at start-up the loading window stays alive
// meanwhile.
ParsedConfig Download(std::string_view address, const std::string& machineKey) {
  ByteSet body;
  const auto limit = ConfigRequestTimeout();
  platform::RunBesideWindowThread([&] {
    HttpDeadline deadline(limit);
    body = HttpRequestBytes(address);
  });
  return ParsedConfig(Rc4(Rc4(body, ConfigKeySetting()), machineKey), machineKey);
}

void WriteLocalCopy(std::string_view held) { platform::WriteWholeFile(LocalCopyPath(), LocalCopyBytes(held)); }

}  // namespace

void ConfigLoader::Load(std::string_view address, const LoadOptions& options) {
  WatchdogHandle watchdog;
  if (options.watched) {
    watchdog = watchdog_.Start();
    watchdog_.SetStartupFinished(false);
  }
  // Every text of this load is deciphered once, under the key read once.
  const std::string machineKey = MachineKey();

  // The local copy while it is younger than a day, else a download. Only a valid download is
  // written, so a failed one never destroys the last good copy.
  const std::string copy = options.useLocalCopy ? platform::ReadWholeFile(LocalCopyPath()) : std::string();
  const std::string stamp = options.useLocalCopy ? LocalCopyStamp(copy) : std::string("0");
  ParsedConfig config;
  if (LocalCopyCurrent(stamp)) {
    config = ParsedConfig(LocalCopyPayload(copy), machineKey);
  } else {
    config = Download(address, machineKey);
    if (platform::StopRequested()) return;
    if (config.IsValid()) WriteLocalCopy(config.Held());
  }

  if (options.useLocalCopy && config.Key("是否开启本地缓存", kMainSection) == "0") {
    ParsedConfig fresh = Download(address, machineKey);
    if (platform::StopRequested()) return;
    if (fresh.IsValid()) config = std::move(fresh);
  }

  if (!config.IsValid()) {
    if (options.watched) watchdog_.SetStartupFinished(true);
    if (!options.fallback) return;
    config = Download(SecondConfigAddress(), machineKey);
    if (!config.IsValid()) {
      // This load hands over to a new one that watches itself: left running, this watchdog
      // would restart the program once the nested load clears the finished start-up again.
      watchdog_.Stop(watchdog);
      if (fallbackCount_ < 2) {
        ++fallbackCount_;
      } else {
        if (AskRetry("连接客户服务器失败。是否重新连接？", platform::BoxButtons::YesNo, loading_.MessageOwner()) ==
            platform::BoxAnswer::No) {
          platform::ExitProcess(0);
          return;
        }
      }
      // A copy that holds a valid configuration stays; a bad one must not be read again.
      if (!ParsedConfig(LocalCopyPayload(platform::ReadWholeFile(LocalCopyPath())), machineKey).IsValid())
        platform::DeleteFile(LocalCopyPath());
      Load(FallbackConfigAddress(), LoadOptions{});
      return;
    }
  }

  if (const std::string redirect = config.Key("托管URL"); redirect != "0") {
    ParsedConfig replacement = Download(redirect, machineKey);
    if (platform::StopRequested()) return;
    std::string text = replacement.Text();
    std::erase(text, ' ');
    // Only a text fetched in this load earns a new day: an undone redirect leaves the copy (and
    // its expiry) as it was, or a daily start would never load the configuration again.
    if (IsConfigText(text)) {
      config = std::move(replacement);
      WriteLocalCopy(config.Held());
    }
  }

  // The configuration and its record are swapped in together.
  RemoteConfig record = config.Record();
  AcceptConfig(config.Held(), record);
  if (!update_.CheckForUpdate(record)) platform::ExitProcess(0);
}

std::string PrimaryConfigAddress() { return ProductServerAddress() + std::string(kConfigPath); }
std::string SecondConfigAddress() { return SecondServerAddress() + std::string(kConfigPath); }
std::string FallbackConfigAddress() { return ProductServerAddress() + std::string(kFallbackConfigPath); }

ConfigLoader::ConfigLoader(const LoadingScreen& loading, ConfigDisplay* display)
    : loading_(loading), update_(watchdog_, loading, session_, display) {}

void ConfigLoader::Load(std::string_view address, bool fallback, bool useLocalCopy) {
  Load(address, LoadOptions{fallback, useLocalCopy, true});
}

void ConfigLoader::Reload() {
  refreshBusy_ = true;
  Load(FallbackConfigAddress(), LoadOptions{false, false, false});
  refreshBusy_ = false;
}

void ConfigLoader::OnRefreshTimer() {
  if (refreshBusy_ || session_.Closed()) return;
  refreshBusy_ = true;  // before the thread runs, so a quick second tick starts none
  refresh_.Start([this] { Reload(); });
}

platform::BoxAnswer ConfigLoader::AskRetry(std::string_view text, platform::BoxButtons buttons, QWidget* owner) {
  return watchdog_.WhilePaused([&] {
    return platform::MessageBox(text, kProgramTitle, buttons, platform::BoxIcon::Warning,
                                owner ? owner : DefaultMessageOwner());
  });
}

std::string ConfigLoader::HeldConfig() const {
  std::lock_guard lock(acceptedMutex_);
  return heldConfig_;
}

RemoteConfig ConfigLoader::CurrentRemoteConfig() const {
  std::lock_guard lock(acceptedMutex_);
  return remoteConfig_;
}

void ConfigLoader::AcceptConfig(std::string held, RemoteConfig record) {
  std::lock_guard lock(acceptedMutex_);
  heldConfig_ = std::move(held);
  remoteConfig_ = std::move(record);
}

std::string ConfigLoader::ReadConfigKey(std::string_view key, std::string_view section) const {
  return ReadConfigKeyFrom(HeldConfig(), key, section);
}
