#pragma once
// Loading the remote configuration: the one-day local copy, downloads, fallbacks, the retry
// question, the redirect the text may name, and the timed refresh.
#include "main/config/configtext.h"
#include "main/startup/restart.h"
#include "main/update/update.h"
#include "platform/messagebox.h"
#include "platform/ui/session.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

class ConfigDisplay;
class LoadingScreen;
class QWidget;

inline constexpr std::string_view kConfigPath = "/soft/tradelark/management.txt";
inline constexpr std::string_view kFallbackConfigPath = "/soft/tradelark/upc_management.txt";

// The three configuration addresses: the product's server, the second server, the fallback.
std::string PrimaryConfigAddress();
std::string SecondConfigAddress();
std::string FallbackConfigAddress();

// Loads configurations, holds the accepted one and runs the update check after each; the
// watchdog restarts a hung start-up load.
class ConfigLoader {
 public:
  // The loading window owns the load's questions; a display, when given, shows each accepted
  // configuration's display settings.
  explicit ConfigLoader(const LoadingScreen& loading, ConfigDisplay* display = nullptr);
  ~ConfigLoader() { Close(); }
  ConfigLoader(const ConfigLoader&) = delete;
  ConfigLoader& operator=(const ConfigLoader&) = delete;

  // Obtains, proves and accepts a configuration, then runs the update check. It may end the
  // process (no configuration and no retry; the update check's decisions).
  void Load(std::string_view address, bool fallback = true, bool useLocalCopy = true);
  // Worker body of the timed refresh: the fallback address, no fallbacks, no local copy, no
  // watchdog; an invalid download changes nothing.
  void Reload();
  // Tick of "时钟_远程刷新配置": starts a refresh unless one runs.
  void OnRefreshTimer();
  // A timed refresh is running.
  bool RefreshBusy() const { return refreshBusy_; }
  // Automatic fallbacks so far in this run; from 2 on the user is asked instead.
  int FallbackCount() const { return fallbackCount_; }
  void SetFallbackCount(int count) { fallbackCount_ = count; }
  // A warning box with the program's title; no owner means the default message owner.
  platform::BoxAnswer AskRetry(std::string_view text, platform::BoxButtons buttons = platform::BoxButtons::Ok,
                               QWidget* owner = nullptr);

  // The accepted configuration, held enciphered under MachineKey (empty before the first load),
  // and the record read out of it; both are copies.
  std::string HeldConfig() const;
  RemoteConfig CurrentRemoteConfig() const;
  // Replaces both at once.
  void AcceptConfig(std::string held, RemoteConfig record);
  // One value of the accepted configuration.
  std::string ReadConfigKey(std::string_view key, std::string_view section = {}) const;

  ConfigWatchdog& Watchdog() { return watchdog_; }
  UpdateCheck& Update() { return update_; }

  // Stops the refresh and the auto-run fetch and drops what they would still show; the
  // window's teardown begins with it.
  void Close() { session_.Close(); }

 private:
  struct LoadOptions {
    bool fallback = true;
    bool useLocalCopy = true;
    bool watched = true;  // a start-up load has a watchdog; the timed refresh has none
  };
  void Load(std::string_view address, const LoadOptions& options);

  const LoadingScreen& loading_;
  ConfigWatchdog watchdog_;
  // The accepted configuration and its record change together, under the lock, so a reader on
  // the window thread never sees a refresh half done.
  mutable std::mutex acceptedMutex_;
  std::string heldConfig_;
  RemoteConfig remoteConfig_;
  std::atomic<int> fallbackCount_{0};
  std::atomic<bool> refreshBusy_{false};
  platform::ui::Session session_;
  platform::Worker& refresh_ = session_.NewWorker();
  UpdateCheck update_;
};
