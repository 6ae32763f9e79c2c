/*
 * Runs a change on the thread its context object lives in: directly when the caller is already
 * there, otherwise queued to that thread's event loop. PostText and the overload without a context
 * both go through this one path.
 */
#include "platform/ui/windowthread.h"

#include "platform/ui/controls.h"
#include "platform/worker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace platform::ui {

bool IsWindowThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void OnWindowThread(QObject* context, std::function<void()> change) {
  if (!context) return;
  if (platform::StopRequested()) return;  // a worker told to stop changes nothing more
  if (QThread::currentThread() == context->thread()) {
    change();
    return;
  }
  QMetaObject::invokeMethod(context, std::move(change), Qt::QueuedConnection);
}

void OnWindowThread(std::function<void()> change) {
  // Without an application object the context is null and the change is dropped.
  OnWindowThread(QCoreApplication::instance(), std::move(change));
}

void PostText(QWidget* control, std::string text) {
  OnWindowThread(control, [control, text = std::move(text)] { SetText(control, text); });
}

}  // namespace platform::ui
