#pragma once
// The start routine of the main program and the home page build that ends it.
#include <string_view>

inline constexpr std::string_view kInstanceEventName = "{vm-tradelark-1}";

class MainWindow;

// Hands start-up the program's window: its version line, title and home page; the routines
// below work on it from then on.
void ConnectStartUp(MainWindow* window);
// Handler of the window's creation: single instance, archive-folder refusal, first-run
// shortcut, run log, loading window, configuration, plug-ins, home page.
void StartUp();
void BuildHomePage();
