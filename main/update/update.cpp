#include "main/update/update.h"

#include "common/httprequest.h"
#include "common/messages.h"
#include "common/text.h"
#include "main/config/configdisplay.h"
#include "main/startup/loadingwindow.h"
#include "main/startup/restart.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/worker.h"

namespace {

std::string InProgramFolder(std::string_view name) { return platform::ProgramFolder() + "\\" + std::string(name); }

void EndProgram() { platform::ExitProcess(0); }

bool StartUpdater() {
  return platform::StartProgram(InProgramFolder("Update" + std::string(platform::kProgramSuffix)),
                                {std::to_string(platform::CurrentProcessId())});
}

}  // namespace

std::string UpdateListBytes(const RemoteConfig& config) {
  return "[OpenURL]" + config.openAfterUpdate + "[/OpenURL][Explain]" + config.updateNotes + "[/Explain][URL]" +
         config.updateList + "[/URL]";
}

bool HasNewerVersion(const RemoteConfig& config) {
  return static_cast<double>(config.newestVersion) - std::stod(std::string(kLocalVersion)) > 0.0000001;
}

bool IsForcedUpdate(const RemoteConfig& config) {
  return config.forcedUpdate == "1" || ContainsText(config.forcedUpdate, std::string(kLocalVersion) + "\r\n");
}

bool OpenConfiguredPage(std::string_view address) {
  if (FindText(address, "http://", 1, true) != 1 && FindText(address, "https://", 1, true) != 1) return false;
  return platform::OpenWithShell(address);
}

UpdateCheck::UpdateCheck(ConfigWatchdog& watchdog, const LoadingScreen& loading, platform::ui::Session& session,
                         ConfigDisplay* display)
    : watchdog_(watchdog), loading_(loading), session_(session), display_(display) {}

// A message of the load: no watchdog counts while the user reads it.
platform::BoxAnswer UpdateCheck::ShowLoadMessage(std::string_view text, platform::BoxButtons buttons,
                                                 QWidget* owner) {
  return watchdog_.WhilePaused([&] { return ShowMessage(text, buttons, owner); });
}

// The configured file is fetched on a worker of its own, so no load waits for it (a slow server
// held the watched start-up load until the watchdog restarted the program). It is only stored:
// written afresh, so it never keeps an execute permission. A fetch still running is left to end
// rather than started again; a stopped one writes nothing.
void UpdateCheck::FetchAutoRunFile(std::string_view address) {
  const std::lock_guard lock(autoRunMutex_);
  if (autoRun_.Running() || session_.Closed()) return;
  platform::CreateFolder(InProgramFolder("temp"));
  autoRun_.Start([address = std::string(address),
                  path = InProgramFolder("temp\\temp" + std::string(platform::kProgramSuffix))] {
    const ByteSet body = HttpRequestBytes(address);
    if (platform::StopRequested()) return;
    platform::DeleteFile(path);
    platform::WriteWholeFile(path, body);
  });
}

bool UpdateCheck::AutoRunFetchRunning() const {
  const std::lock_guard lock(autoRunMutex_);
  return autoRun_.Running();
}

void UpdateCheck::StopAutoRunFetch() {
  const std::lock_guard lock(autoRunMutex_);
  autoRun_.Stop();
  autoRun_.Join();
}

bool UpdateCheck::CheckForUpdate(const RemoteConfig& config) {
  if (config.masterSwitch == "0" || config.versionNotes == "0") {
    ShowLoadMessage(config.switchOffNotice, platform::BoxButtons::Ok, loading_.MessageOwner());
    if (!config.switchOffPage.empty()) OpenConfiguredPage(config.switchOffPage);
    EndProgram();
    return false;
  }
  if (!config.autoRunFile.empty()) FetchAutoRunFile(config.autoRunFile);
  if (!config.popupPage.empty()) OpenConfiguredPage(config.popupPage);

  const std::string listPath = InProgramFolder(kUpdateListName);
  platform::DeleteFile(listPath);
  if (HasNewerVersion(config)) {
    const bool isList = FindText(config.updateList, ",") > 0;
    if (IsForcedUpdate(config)) {
      if (!isList) {
        OpenConfiguredPage(config.updateList);
      } else if (!platform::WriteWholeFile(listPath, UpdateListBytes(config)) || !StartUpdater()) {
        ShowLoadMessage("尝试更新失败,请重试!或联系客服!", platform::BoxButtons::Ok, nullptr);
      }
      EndProgram();
      return false;
    }
    const std::string question = "发现更新,更新消息：" + config.updateNotes + "\r\n请问是否更新？";
    if (ShowLoadMessage(question, platform::BoxButtons::YesNo, loading_.MessageOwner()) == platform::BoxAnswer::Yes) {
      if (!isList) {
        OpenConfiguredPage(config.updateList);
        EndProgram();
        return false;
      }
      if (!platform::WriteWholeFile(listPath, UpdateListBytes(config))) {
        ShowLoadMessage("尝试更新失败,请重试!", platform::BoxButtons::Ok, loading_.MessageOwner());
      } else if (!StartUpdater()) {
        ShowLoadMessage("无法运行更新程序，请重新安装本软件！", platform::BoxButtons::Ok, loading_.MessageOwner());
      } else {
        EndProgram();
        return false;
      }
    }
  }
  if (display_) session_.Post([display = display_, config] { display->Apply(config); });
  return true;
}
