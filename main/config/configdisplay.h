#pragma once
// What a configuration shows on the program's window: the browser box's page, the skin title
// and the period of the configuration refresh timer.
#include "main/config/configtext.h"

class QWidget;
namespace platform::ui {
class Timer;
}

// Hands over the window the display settings go to; the routines below work on it from then on.
void ConnectConfigDisplay(QWidget* window);
// The window's refresh timer "时钟_远程刷新配置", bound to OnConfigRefreshTimer; made on first
// use. Null while no window is connected.
platform::ui::Timer* ConfigRefreshTimer();
// The refresh timer's period for the configured 刷新配置时间 (milliseconds): 0 or less stops the
// timer; a period below 10 seconds counts as 10 seconds, so a configuration cannot make the
// program download itself over and over.
int ConfigRefreshPeriod(std::string_view configured);
// Applies the configuration's display settings. Runs on the window thread (posted from a refresh).
void ApplyConfigDisplay(const RemoteConfig& config);
