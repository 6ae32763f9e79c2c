#pragma once
// The update check after every configuration load, and the download list for the updater.
#include "main/config/configtext.h"
#include "platform/messagebox.h"
#include "platform/ui/session.h"

#include <mutex>
#include <string>
#include <string_view>

class ConfigDisplay;
class ConfigWatchdog;
class LoadingScreen;
class QWidget;

inline constexpr std::string_view kLocalVersion = kProgramVersion;
inline constexpr std::string_view kUpdateListName = "UpdateTemp.tmp";

// The bytes of UpdateTemp.tmp: the open-URL, explanation and download blocks.
std::string UpdateListBytes(const RemoteConfig& config);
// True when the configuration announces a version above the local one.
bool HasNewerVersion(const RemoteConfig& config);
// "1", or a list of version codes each ended by CR LF that holds the local one.
bool IsForcedUpdate(const RemoteConfig& config);
// Only http and https addresses of the configuration are opened in the browser.
bool OpenConfiguredPage(std::string_view address);

// The update check after every configuration load. Its messages belong to the load: the
// loading window owns them and no watchdog counts while they are on screen.
class UpdateCheck {
 public:
  // The auto-run fetch is a worker of the session given; a display, when given, gets the
  // configuration's display settings.
  UpdateCheck(ConfigWatchdog& watchdog, const LoadingScreen& loading, platform::ui::Session& session,
              ConfigDisplay* display = nullptr);

  // Acts on the accepted configuration: switch-off, the 自动运行 download (started in the
  // background), the pop-up page, the update offer. False (after ending the process) when the
  // program must stop; true when it goes on.
  bool CheckForUpdate(const RemoteConfig& config);

  // The 自动运行 file's fetch runs beside the load that asked for it; tests wait for it or end it.
  bool AutoRunFetchRunning() const;
  // Stops a running fetch (it writes nothing) and waits for it to end.
  void StopAutoRunFetch();

 private:
  platform::BoxAnswer ShowLoadMessage(std::string_view text, platform::BoxButtons buttons, QWidget* owner);
  void FetchAutoRunFile(std::string_view address);

  ConfigWatchdog& watchdog_;
  const LoadingScreen& loading_;
  platform::ui::Session& session_;
  ConfigDisplay* display_;
  mutable std::mutex autoRunMutex_;
  platform::Worker& autoRun_ = session_.NewWorker();
};
