#include "main/config/configdisplay.h"

#include "common/numbers.h"
#include "main/config/remoteconfig.h"
#include "platform/ui/browserbox.h"
#include "platform/ui/controls.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"
#include "platform/ui/windowthread.h"

#include <QPointer>

#include <algorithm>

namespace {

QPointer<QWidget> displayWindow;

constexpr std::string_view kRefreshTimerName = "时钟_远程刷新配置";

}  // namespace

void ConnectConfigDisplay(QWidget* window) { displayWindow = window; }

platform::ui::Timer* ConfigRefreshTimer() {
  QWidget* window = displayWindow.data();
  if (!window) return nullptr;
  if (auto* timer = platform::ui::Find<platform::ui::Timer>(window, kRefreshTimerName)) return timer;
  auto* timer = qobject_cast<platform::ui::Timer*>(
      platform::ui::AddControl(window, {std::string(kRefreshTimerName), platform::ui::Kind::Timer}));
  QObject::connect(timer, &QTimer::timeout, window, &OnConfigRefreshTimer);
  return timer;
}

int ConfigRefreshPeriod(std::string_view configured) {
  constexpr int kShortestPeriod = 10000;
  const int period = TruncatedRealInt32(configured);
  return period > 0 ? std::max(period, kShortestPeriod) : period;
}

void ApplyConfigDisplay(const RemoteConfig& config) {
  platform::ui::OnWindowThread([config] {
    QWidget* window = displayWindow.data();
    if (!window) return;
    if (!config.homePage.empty())
      if (auto* browser = platform::ui::Find<platform::ui::BrowserBox>(window, "超文本浏览框1"))
        browser->Navigate(config.homePage);
    if (!config.title.empty())
      if (auto* frame = platform::ui::Find<platform::ui::SkinFrame>(window, "窗口EX1")) frame->SetTitle(config.title);
    ConfigRefreshTimer()->SetPeriod(ConfigRefreshPeriod(config.refreshPeriod));
  });
}
