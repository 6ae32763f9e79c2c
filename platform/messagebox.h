#pragma once
// The platform's message box with Windows flags and answer numbers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

// Flags: buttons 0 (OK), 1 (OK, Cancel), 4 (Yes, No); icons 16 (stop), 32 (question),
// 48 (warning), 64 (information); added as numbers as the callers do.
constexpr int kMbOk = 0, kMbOkCancel = 1, kMbYesNo = 4;
constexpr int kMbIconStop = 16, kMbIconQuestion = 32, kMbIconWarning = 48, kMbIconInformation = 64;
// Answers: the Windows answer numbers minus 1.
constexpr int kAnswerOk = 0, kAnswerCancel = 1, kAnswerYes = 5, kAnswerNo = 6;

constexpr std::string_view kDefaultMessageTitle = "信息：";

struct MessageBoxCall {
  std::string text;   // GBK
  std::string title;  // GBK
  int flags = 0;
  QWidget* owner = nullptr;
};

// Shows the box (on the window thread, also when called from a worker) and returns the answer.
int MessageBox(std::string_view text, std::string_view title = kDefaultMessageTitle, int flags = 0,
               QWidget* owner = nullptr);

// Tests: answer boxes with a script instead of showing them; every box is recorded.
using MessageBoxScript = std::function<int(const MessageBoxCall&)>;
void SetMessageBoxScript(MessageBoxScript script);
std::vector<MessageBoxCall> ShownMessageBoxes();
void ClearShownMessageBoxes();

}  // namespace platform
