#pragma once
// MainWindow (1070 x 680): skin frame and marketplace search across the top, the tool list
// down the left, the home page panel "外形框_首页" on the right (plug-in windows are laid over
// it) and the version line below. Controls are found by their system names. The window hands
// itself to the features it shows (start-up, favourites, notes, the plug-in host) as it is made.
#include "platform/ui/picturegroup.h"

#include <QWidget>

#include <string>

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

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::string SearchWords(const char* boxName) const;

  platform::PictureGroup toolIcons_;  // the tool list's icons
  bool selectionHandled_ = false;
};

constexpr int kMainWindowWidth = 1070;
constexpr int kMainWindowHeight = 680;
