#include "main/startup/loadingwindow.h"

#include "platform/process.h"
#include "tradelark/version.h"
#include "platform/ui/controls.h"
#include "platform/ui/windowthread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>

using platform::ui::Kind;

LoadingWindow::LoadingWindow() {
  platform::ui::BuildWindow(this, kProgramTitle, {kLoadingWindowWidth, kLoadingWindowHeight}, {
      {"窗口EX1", Kind::SkinFrame, {0, 0, kLoadingWindowWidth, 40}, std::string(kProgramTitle)},
      {"标签EX1", Kind::Label, {40, 300, 620, 40}, "正在载入", "", "status"},
      {"按钮6", Kind::Button, {kLoadingWindowWidth - 110, 350, 90, 32}, "退出"},
  });
  status_ = platform::ui::Require<QLabel>(this, "标签EX1");
  status_->setAlignment(Qt::AlignCenter);
  connect(platform::ui::Require<QAbstractButton>(this, "按钮6"), &QAbstractButton::clicked, this,
          &ExitFromLoadingWindow);
  OnLoadingWindowCreated(this);
}

void LoadingWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void OnLoadingWindowCreated(LoadingWindow* window) {
  window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect place = window->frameGeometry();
    place.moveCenter(screen->availableGeometry().center());
    window->move(place.topLeft());
  }
}

void ExitFromLoadingWindow() { platform::ExitProcess(0); }

void LoadingScreen::Show() {
  if (window_) return;
  auto* window = new LoadingWindow;
  window_ = window;
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  QApplication::processEvents();
}

void LoadingScreen::SetStatus(std::string_view text) {
  platform::ui::OnWindowThread(&context_, [this, text = std::string(text)] {
    LoadingWindow* window = window_;
    if (!window) return;
    platform::ui::SetText(window->Status(), text);
    // The next start-up step holds the window thread (a download): paint the line now.
    window->Status()->repaint();
  });
}

void LoadingScreen::Destroy() { delete window_.exchange(nullptr); }
