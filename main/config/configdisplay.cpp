#include "main/config/configdisplay.h"

#include "common/numbers.h"
#include "platform/ui/browserbox.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"

#include <algorithm>

int ConfigRefreshPeriod(std::string_view configured) {
  constexpr int kShortestPeriod = 10000;
  const int period = TruncatedRealInt32(configured);
  return period > 0 ? std::max(period, kShortestPeriod) : period;
}

void ConfigDisplay::Apply(const RemoteConfig& config) {
  if (!config.homePage.empty()) controls_.browser->Navigate(config.homePage);
  if (!config.title.empty()) controls_.frame->SetTitle(config.title);
  controls_.refreshTimer->SetPeriod(ConfigRefreshPeriod(config.refreshPeriod));
}
