#include "platform/messagebox.h"

#include "platform/gbk.h"
#include "platform/worker.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QThread>

#include <mutex>

namespace platform {
namespace {

std::mutex boxMutex;
MessageBoxScript script;
std::vector<MessageBoxCall> shown;

// What a box closed without a choice answers.
int UnansweredResult(const MessageBoxCall& call) { return (call.flags & 0x0F) == kMbYesNo ? kAnswerNo : kAnswerOk; }

int ShowReal(const MessageBoxCall& call) {
  QMessageBox box(call.owner);
  box.setWindowTitle(ToQString(call.title));
  box.setTextFormat(Qt::PlainText);  // as the system's box: the text as written, never markup
  box.setText(ToQString(call.text));
  const int icon = call.flags & 0xF0;
  box.setIcon(icon == kMbIconStop       ? QMessageBox::Critical
              : icon == kMbIconQuestion ? QMessageBox::Question
              : icon == kMbIconWarning  ? QMessageBox::Warning
              : icon == kMbIconInformation ? QMessageBox::Information
                                           : QMessageBox::NoIcon);
  switch (call.flags & 0x0F) {
    case kMbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case kMbOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  box.setWindowModality(Qt::ApplicationModal);
  switch (box.exec()) {
    case QMessageBox::Yes: return kAnswerYes;
    case QMessageBox::No: return kAnswerNo;
    case QMessageBox::Cancel: return kAnswerCancel;
    default: return UnansweredResult(call);
  }
}

}  // namespace

int MessageBox(std::string_view text, std::string_view title, int flags, QWidget* owner) {
  MessageBoxCall call{std::string(text), std::string(title), flags, owner};
  MessageBoxScript answer;
  {
    std::lock_guard lock(boxMutex);
    shown.push_back(call);
    answer = script;
  }
  if (answer) return answer(call);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return kAnswerOk;
  if (QThread::currentThread() == app->thread()) return ShowReal(call);
  int result = UnansweredResult(call);
  // The owner may go before the window thread gets to the box (a loading window at the end of
  // start-up); then the box has none.
  QPointer<QWidget> liveOwner = call.owner;
  // A worker told to stop meanwhile belongs to a window in its teardown, which shows no box.
  const std::function<bool()> askerStopped = StopRequestedOfCaller();
  if (askerStopped()) return result;
  QMetaObject::invokeMethod(app, [&] {
    if (askerStopped()) return;
    call.owner = liveOwner.data();
    result = ShowReal(call);
  }, Qt::BlockingQueuedConnection);
  return result;
}

void SetMessageBoxScript(MessageBoxScript newScript) {
  std::lock_guard lock(boxMutex);
  script = std::move(newScript);
}

std::vector<MessageBoxCall> ShownMessageBoxes() {
  std::lock_guard lock(boxMutex);
  return shown;
}

void ClearShownMessageBoxes() {
  std::lock_guard lock(boxMutex);
  shown.clear();
}

}  // namespace platform
