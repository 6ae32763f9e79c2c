#pragma once
// The start routine of the main program and the home page build that ends it.
#include "main/configtext.h"

inline constexpr std::string_view kInstanceEventName = "{vm-tradelark-1}";

// Handler of MainWindow's creation: single instance, archive-folder refusal, first-run
// shortcut, run log, loading window, configuration, plug-ins, home page.
void StartUp();
void BuildHomePage();
// The display settings of a configuration on MainWindow: the browser box's page, the skin
// title, the refresh timer's period. Runs on the window thread (posted from a refresh).
void ApplyConfigDisplay(const RemoteConfig& config);
// The refresh timer's period for the configured 刷新配置时间 (milliseconds): 0 or less stops the
// timer; a period below 10 seconds counts as 10 seconds, so a configuration cannot make the
// program download itself over and over.
int ConfigRefreshPeriod(std::string_view configured);
