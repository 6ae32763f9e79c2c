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

// The configuration at an address, deciphered with ConfigKey and held under MachineKey. The
// request ends after ConfigRequestTimeout in all; at start-up the loading window stays alive
// meanwhile.
std::string Download(std::string_view address) {
  ByteSet body;
  const auto limit = ConfigRequestTimeout();
  platform::RunBesideWindowThread([&] {
    HttpDeadline deadline(limit);
    body = HttpRequestBytes(address);
  });
  return Rc4(Rc4(body, ConfigKeySetting()), MachineKey());
}

bool IsValidHeld(std::string_view held) { return IsConfigText(DecipherHeldConfig(held)); }

void WriteLocalCopy(std::string_view held) { platform::WriteWholeFile(LocalCopyPath(), LocalCopyBytes(held)); }

void Load(std::string_view address, const LoadOptions& options) {
  WatchdogHandle watchdog;
  if (options.watched) {
    watchdog = StartConfigWatchdog();
    StartupFinished = 0;
  }

  // The local copy while it is younger than a day, else a download. Only a valid download is
  // written, so a failed one never destroys the last good copy.
  const std::string copy = options.useLocalCopy ? platform::ReadWholeFile(LocalCopyPath()) : std::string();
  const std::string stamp = options.useLocalCopy ? LocalCopyStamp(copy) : std::string("0");
  std::string held;
  if (LocalCopyCurrent(stamp)) {
    held = LocalCopyPayload(copy);
  } else {
    held = Download(address);
    if (platform::StopRequested()) return;
    if (IsValidHeld(held)) WriteLocalCopy(held);
  }

  if (options.useLocalCopy && ReadConfigKeyFrom(held, "是否开启本地缓存", kMainSection) == "0") {
    std::string fresh = Download(address);
    if (platform::StopRequested()) return;
    if (IsValidHeld(fresh)) held = std::move(fresh);
  }

  if (!IsValidHeld(held)) {
    if (options.watched) StartupFinished = 1;
    if (!options.fallback) return;
    held = Download(SecondConfigAddress());
    if (!IsValidHeld(held)) {
      // This load hands over to a new one that watches itself: left running, this watchdog
      // would restart the program once the nested load clears StartupFinished again.
      StopConfigWatchdog(watchdog);
      if (FallbackCount < 2) {
        ++FallbackCount;
      } else {
        if (AskRetry("连接客户服务器失败。是否重新连接？", platform::BoxButtons::YesNo, LoadMessageOwner()) ==
            platform::BoxAnswer::No) {
          platform::ExitProcess(0);
          return;
        }
      }
      // A copy that holds a valid configuration stays; a bad one must not be read again.
      if (!IsValidHeld(LocalCopyPayload(platform::ReadWholeFile(LocalCopyPath()))))
        platform::DeleteFile(LocalCopyPath());
      Load(FallbackConfigAddress(), LoadOptions{});
      return;
    }
  }

  if (const std::string redirect = ReadConfigKeyFrom(held, "托管URL"); redirect != "0") {
    std::string replacement = Download(redirect);
    if (platform::StopRequested()) return;
    std::string text = DecipherHeldConfig(replacement);
    std::erase(text, ' ');
    // Only a text fetched in this load earns a new day: an undone redirect leaves the copy (and
    // its expiry) as it was, or a daily start would never load the configuration again.
    if (IsConfigText(text)) {
      held = std::move(replacement);
      WriteLocalCopy(held);
    }
  }

  // The configuration and its record are swapped in together.
  AcceptConfig(held, ReadRemoteConfig(held));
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

platform::BoxAnswer AskRetry(std::string_view text, platform::BoxButtons buttons, QWidget* owner) {
  WatchdogPause question;
  return platform::MessageBox(text, kProgramTitle, buttons, platform::BoxIcon::Warning,
                              owner ? owner : DefaultMessageOwner());
}
