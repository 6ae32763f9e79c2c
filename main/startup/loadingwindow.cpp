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

#include <atomic>

using platform::ui::Kind;

namespace {

// Written on the window thread only; read from workers for message owners.
std::atomic<LoadingWindow*> current{nullptr};

}  // namespace

LoadingWindow::LoadingWindow() {
  platform::ui::BuildWindow(this, kProgramTitle, {kLoadingWindowWidth, kLoadingWindowHeight}, {
      {"窗口EX1", Kind::SkinFrame, {0, 0, kLoadingWindowWidth, 40}, std::string(kProgramTitle)},
      {"标签EX1", Kind::Label, {40, 300, 620, 40}, "正在载入", "", "status"},
      {"按钮6", Kind::Button, {kLoadingWindowWidth - 110, 350, 90, 32}, "退出"},
  });
  platform::ui::Find<QLabel>(this, "标签EX1")->setAlignment(Qt::AlignCenter);
  connect(platform::ui::Find<QAbstractButton>(this, "按钮6"), &QAbstractButton::clicked, this,
          &ExitFromLoadingWindow);
  current = this;
  OnLoadingWindowCreated(this);
}

LoadingWindow::~LoadingWindow() {
  LoadingWindow* self = this;
  current.compare_exchange_strong(self, nullptr);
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

void ShowLoadingWindow() {
  if (current) return;
  auto* window = new LoadingWindow;
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  QApplication::processEvents();
}

void SetLoadingStatus(std::string_view text) {
  platform::ui::OnWindowThread([text = std::string(text)] {
    LoadingWindow* window = current;
    QWidget* status = window ? platform::ui::Find(window, "标签EX1") : nullptr;
    if (!status) return;
    platform::ui::SetText(status, text);
    // The next start-up step holds the window thread (a download): paint the line now.
    status->repaint();
  });
}

void DestroyLoadingWindow() { delete current.exchange(nullptr); }

LoadingWindow* CurrentLoadingWindow() { return current; }

QWidget* LoadMessageOwner() { return current.load(); }
