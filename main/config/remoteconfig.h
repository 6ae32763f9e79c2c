#pragma once
// Loading the remote configuration: the one-day local copy, downloads, fallbacks, the retry
// question, the redirect the text may name, and the timed refresh.
#include "platform/messagebox.h"

#include <atomic>
#include <string>
#include <string_view>

class QWidget;

inline constexpr std::string_view kConfigPath = "/soft/tradelark/management.txt";
inline constexpr std::string_view kFallbackConfigPath = "/soft/tradelark/upc_management.txt";

// The three configuration addresses: the product's server, the second server, the fallback.
std::string PrimaryConfigAddress();
std::string SecondConfigAddress();
std::string FallbackConfigAddress();

// Automatic fallbacks so far in this run; from 2 on the user is asked instead.
extern std::atomic<int> FallbackCount;
// A timed refresh is running.
extern std::atomic<bool> RefreshBusy;

// Obtains, proves and accepts a configuration, then runs the update check. It may end the
// process (no configuration and no retry; the update check's decisions).
void LoadRemoteConfig(std::string_view address, bool fallback = true, bool useLocalCopy = true);
// Worker body of the timed refresh: the fallback address, no fallbacks, no local copy, no
// watchdog; an invalid download changes nothing.
void ReloadRemoteConfig();
// Tick of "时钟_远程刷新配置": starts a refresh unless one runs.
void OnConfigRefreshTimer();
// A warning box with the program's title; no owner means the default message owner.
platform::BoxAnswer AskRetry(std::string_view text, platform::BoxButtons buttons = platform::BoxButtons::Ok,
                             QWidget* owner = nullptr);
