#pragma once
// Keeping a second copy of the main program from running.
#include "platform/messagebox.h"

#include <string>
#include <string_view>

class QWidget;

// Returns true in the first instance. In a second one it shows the message (when asked) and
// ends the process with exit code 0; it returns false only when a test hook kept it alive.
bool EnsureSingleInstance(std::string_view eventName, bool showMessage, std::string_view message = {},
                          platform::BoxIcon icon = platform::BoxIcon::Information);
// The first visible top-level window of the process whose title and class name contain the
// texts given (each test only when given); this platform sees only its own process's windows.
QWidget* FindProcessWindow(int processId, std::string_view title = {}, std::string_view className = {});
// A message box owned by the given window, else by the process's first visible window.
platform::BoxAnswer InstanceMessageBox(std::string_view text, platform::BoxIcon icon = platform::BoxIcon::Information,
                                       std::string_view title = "友情提醒", QWidget* owner = nullptr);
