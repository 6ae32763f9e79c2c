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

std::atomic<int> FallbackCount{0};
std::atomic<bool> RefreshBusy{false};

namespace {

struct LoadOptions {
  bool fallback = true;
  bool useLocalCopy = true;
  bool watched = true;  // a start-up load has a watchdog; the timed refresh has none
};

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

void Load(std::string_view address, const LoadOptions& options) {
  WatchdogHandle watchdog;
  if (options.watched) {
    watchdog = StartConfigWatchdog();
    StartupFinished = 0;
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
    if (options.watched) StartupFinished = 1;
    if (!options.fallback) return;
    config = Download(SecondConfigAddress(), machineKey);
    if (!config.IsValid()) {
      // This load hands over to a new one that watches itself: left running, this watchdog
      // would restart the program once the nested load clears StartupFinished again.
      StopConfigWatchdog(watchdog);
      if (FallbackCount < 2) {
        ++FallbackCount;
      } else {
        if (AskRetry("连接客户服务器失败。是否重新连接？", platform::kMbYesNo, LoadMessageOwner()) ==
            platform::kAnswerNo) {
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
  AcceptConfig(config.Held(), config.Record());
  if (!CheckForUpdate()) platform::ExitProcess(0);
}

}  // namespace

std::string PrimaryConfigAddress() { return ProductServerAddress() + std::string(kConfigPath); }
std::string SecondConfigAddress() { return SecondServerAddress() + std::string(kConfigPath); }
std::string FallbackConfigAddress() { return ProductServerAddress() + std::string(kFallbackConfigPath); }

void LoadRemoteConfig(std::string_view address, bool fallback, bool useLocalCopy) {
  Load(address, LoadOptions{fallback, useLocalCopy, true});
}

void ReloadRemoteConfig() {
  struct Busy {
    Busy() { RefreshBusy = true; }
    ~Busy() { RefreshBusy = false; }
  } busy;
  Load(FallbackConfigAddress(), LoadOptions{false, false, false});
}

void OnConfigRefreshTimer() {
  static platform::Worker refresh;
  if (RefreshBusy) return;
  RefreshBusy = true;  // before the thread runs, so a quick second tick starts none
  refresh.Start(ReloadRemoteConfig);
}

int AskRetry(std::string_view text, int flags, QWidget* owner) {
  WatchdogPause question;
  return platform::MessageBox(text, kProgramTitle, flags + platform::kMbIconWarning,
                              owner ? owner : DefaultMessageOwner());
}
