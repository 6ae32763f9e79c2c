#include "main/startup/instance.h"

#include "platform/gbk.h"
#include "platform/instance.h"
#include "platform/messagebox.h"
#include "platform/process.h"

#include <QApplication>
#include <QWidget>

bool EnsureSingleInstance(std::string_view eventName, bool showMessage, std::string_view message,
                          platform::BoxIcon icon) {
  if (platform::TakeInstanceName(eventName)) return true;
  if (showMessage) InstanceMessageBox(message.empty() ? "对不起,该进程已打开!" : message, icon, "友情提醒:");
  platform::ExitProcess(0);
  return false;
}

QWidget* FindProcessWindow(int processId, std::string_view title, std::string_view className) {
  if (processId != platform::CurrentProcessId() || !qApp) return nullptr;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (!title.empty() && platform::FromQString(window->windowTitle()).find(title) == std::string::npos) continue;
    if (!className.empty() && std::string_view(window->metaObject()->className()).find(className) == std::string_view::npos) continue;
    return window;
  }
  return nullptr;
}

platform::BoxAnswer InstanceMessageBox(std::string_view text, platform::BoxIcon icon, std::string_view title,
                                       QWidget* owner) {
  if (!owner) owner = FindProcessWindow(platform::CurrentProcessId());
  return platform::MessageBox(text, title, platform::BoxButtons::Ok, icon, owner);
}
