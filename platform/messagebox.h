#pragma once
// The platform's message box: buttons, icon and answer as the system's boxes have them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

enum class BoxButtons { Ok, OkCancel, YesNo };
enum class BoxIcon { None, Stop, Question, Warning, Information };
// A box closed without a choice answers No when it asks Yes or No, else Ok.
enum class BoxAnswer { Ok, Cancel, Yes, No };

constexpr std::string_view kDefaultMessageTitle = "信息：";

struct MessageBoxCall {
  std::string text;   // GBK
  std::string title;  // GBK
  BoxButtons buttons = BoxButtons::Ok;
  BoxIcon icon = BoxIcon::None;
  QWidget* owner = nullptr;
};

// Shows the box (on the window thread, also when called from a worker) and returns the answer.
BoxAnswer MessageBox(std::string_view text, std::string_view title = kDefaultMessageTitle,
                     BoxButtons buttons = BoxButtons::Ok, BoxIcon icon = BoxIcon::None, QWidget* owner = nullptr);

// Tests: a script answers the boxes instead of showing them. Boxes are recorded only while a
// script is set, or while RecordMessageBoxes(true) asks for it with the real boxes showing.
using MessageBoxScript = std::function<BoxAnswer(const MessageBoxCall&)>;
void SetMessageBoxScript(MessageBoxScript script);
void RecordMessageBoxes(bool record);
std::vector<MessageBoxCall> ShownMessageBoxes();
void ClearShownMessageBoxes();

}  // namespace platform
