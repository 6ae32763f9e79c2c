#pragma once
// What a configuration shows on the program's window: the browser box's page, the skin title
// and the period of the configuration refresh timer.
#include "main/config/configtext.h"

namespace platform::ui {
class BrowserBox;
class SkinFrame;
class Timer;
}

// The controls the display settings go to.
struct ConfigDisplayControls {
  platform::ui::BrowserBox* browser;
  platform::ui::SkinFrame* frame;
  platform::ui::Timer* refreshTimer;  // "时钟_远程刷新配置", ticks the configuration refresh
};

// The refresh timer's period for the configured 刷新配置时间 (milliseconds): 0 or less stops the
// timer; a period below 10 seconds counts as 10 seconds, so a configuration cannot make the
// program download itself over and over.
int ConfigRefreshPeriod(std::string_view configured);

class ConfigDisplay {
 public:
  explicit ConfigDisplay(const ConfigDisplayControls& controls) : controls_(controls) {}
  // Applies the configuration's display settings; on the window thread.
  void Apply(const RemoteConfig& config);

 private:
  ConfigDisplayControls controls_;
};
