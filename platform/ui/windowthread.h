#pragma once
// Widgets belong to the window thread. A worker that changes a control posts the change here;
// it runs later on the window thread, and the worker never waits for it. On the window thread
// itself the change runs at once. A worker that has been told to stop posts nothing more.
#include <QObject>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace platform::ui {

void OnWindowThread(std::function<void()> change);
// As above, but the change is dropped when context is destroyed before it runs.
void OnWindowThread(QObject* context, std::function<void()> change);
// The common case: a control's text (GBK) set from a worker.
void PostText(QWidget* control, std::string text);

bool IsWindowThread();

}  // namespace platform::ui
