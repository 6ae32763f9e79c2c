#pragma once
// The start routine of the main program and the home page build that ends it.
#include <string_view>

inline constexpr std::string_view kInstanceEventName = "{vm-tradelark-1}";

class ConfigLoader;
class FavoritesBar;
class LoadingScreen;
class Notepad;
class PluginHost;
class QLabel;
class QListWidget;
class QWidget;

// The controls of the program's window that start-up works with.
struct StartUpControls {
  QLabel* versionLine;
  QWidget* browserFrame;
  QWidget* browser;
  QListWidget* toolList;
  QWidget* homePanel;
};

// The features start-up brings up, in this order.
struct StartUpFeatures {
  LoadingScreen& loading;
  ConfigLoader& config;
  PluginHost& plugins;
  FavoritesBar& favorites;
  Notepad& notes;
};

class StartUpRoutine {
 public:
  StartUpRoutine(QWidget* window, const StartUpControls& controls, const StartUpFeatures& features);

  // Handler of the window's creation: single instance, archive-folder refusal, first-run
  // shortcut, run log, loading window, configuration, plug-ins, home page.
  void StartUp();
  void BuildHomePage();

 private:
  QWidget* window_;
  StartUpControls controls_;
  StartUpFeatures features_;
};
