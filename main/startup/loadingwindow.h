#pragma once
// LoadingWindow (700 x 400): shows how start-up proceeds; it cannot be closed, only its button
// ends the program.
#include <QWidget>

#include <string_view>

class LoadingWindow : public QWidget {
  Q_OBJECT
 public:
  LoadingWindow();
  ~LoadingWindow() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
};

constexpr int kLoadingWindowWidth = 700;
constexpr int kLoadingWindowHeight = 400;

// Creates and shows the window, non-modal and without parent, and lets it paint.
void ShowLoadingWindow();
// The status line "标签EX1" (from any thread).
void SetLoadingStatus(std::string_view text);
void DestroyLoadingWindow();
// The window while it exists, else null.
LoadingWindow* CurrentLoadingWindow();
// The owner of the load's messages: LoadingWindow while it exists, else null (the default owner).
QWidget* LoadMessageOwner();

// Handlers.
void OnLoadingWindowCreated(LoadingWindow* window);
void ExitFromLoadingWindow();
