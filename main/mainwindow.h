#pragma once
// MainWindow (1070 x 680): skin frame and marketplace search across the top, the tool list
// down the left, the home page panel "外形框_首页" on the right (plug-in windows are laid over
// it) and the version line below. The window owns the features it shows (start-up, the
// configuration loader, favourites, notes, the plug-in host), each built with the controls it
// works with; the controls keep their system names.
#include "main/config/configdisplay.h"
#include "main/config/remoteconfig.h"
#include "main/home/favorites.h"
#include "main/home/notes.h"
#include "main/host/pluginhost.h"
#include "main/startup/loadingwindow.h"
#include "main/startup/start.h"

#include <QWidget>

#include <string>

class QLineEdit;
class QListWidget;
class QToolButton;
namespace platform::ui {
class SkinFrame;
}

// The window's own controls and those it hands to its features, found once as it is built.
struct MainWindowControls {
  platform::ui::SkinFrame* frame;
  QToolButton* marketplaceSearch;
  QLineEdit* marketplaceWords;
  QAbstractButton* webSearch;
  QLineEdit* webWords;
  QListWidget* toolList;
  FavoritesControls favorites;
  NotesControls notes;
  PluginHostControls host;
  ConfigDisplayControls display;
  StartUpControls start;
};

class MainWindow : public QWidget {
  Q_OBJECT
 public:
  MainWindow();
  ~MainWindow() override;

  // The close question; Yes ends the program with exit code 0, No leaves everything as it was.
  void ConfirmExit();
  // The skin frame's event: 2 is the close button, 1 the minimise button.
  void OnSkinWindowEvent(int buttonCode);
  // Opens the marketplace search (US site) for the words of "编辑框EX_搜索".
  void SearchMarketplace();
  // Opens the web search for the words of "编辑框_搜索".
  void WebSearch();

  // The window's creation work: start-up, after which the window is shown.
  void StartUp() { start_.StartUp(); }

  LoadingScreen& Loading() { return loading_; }
  ConfigLoader& Config() { return config_; }
  FavoritesBar& Favorites() { return favorites_; }
  Notepad& Notes() { return notes_; }
  PluginHost& Plugins() { return host_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Built first: every feature below is made with these.
  const MainWindowControls controls_;
  LoadingScreen loading_;
  ConfigDisplay display_;
  ConfigLoader config_;
  FavoritesBar favorites_;
  Notepad notes_;
  PluginHost host_;
  StartUpRoutine start_;
  bool selectionHandled_ = false;
};

constexpr int kMainWindowWidth = 1070;
constexpr int kMainWindowHeight = 680;
