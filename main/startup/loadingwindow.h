#pragma once
// LoadingWindow (700 x 400): shows how start-up proceeds; it cannot be closed, only its button
// ends the program.
#include <QObject>
#include <QWidget>

#include <atomic>
#include <string_view>

class QLabel;

class LoadingWindow : public QWidget {
  Q_OBJECT
 public:
  LoadingWindow();

  // The status line "标签EX1".
  QLabel* Status() const { return status_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* status_;
};

constexpr int kLoadingWindowWidth = 700;
constexpr int kLoadingWindowHeight = 400;

// The loading window of a start-up while it exists, and the owner of the load's messages.
class LoadingScreen {
 public:
  LoadingScreen() = default;
  ~LoadingScreen() { Destroy(); }
  LoadingScreen(const LoadingScreen&) = delete;
  LoadingScreen& operator=(const LoadingScreen&) = delete;

  // Creates and shows the window, non-modal and without parent, and lets it paint.
  void Show();
  // The status line (from any thread).
  void SetStatus(std::string_view text);
  void Destroy();
  // The window while it exists, else null.
  LoadingWindow* Current() const { return window_; }
  // The owner of the load's messages: the window while it exists, else null (the default owner).
  QWidget* MessageOwner() const { return window_.load(); }

 private:
  // Written on the window thread only; read from workers for message owners.
  std::atomic<LoadingWindow*> window_{nullptr};
  // Statuses posted from workers go with it.
  QObject context_;
};

// Handlers.
void OnLoadingWindowCreated(LoadingWindow* window);
void ExitFromLoadingWindow();
