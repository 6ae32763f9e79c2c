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
bool recordReal = false;
std::vector<MessageBoxCall> shown;

// What a box closed without a choice answers.
BoxAnswer UnansweredResult(const MessageBoxCall& call) {
  return call.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok;
}

QMessageBox::Icon QtIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Stop: return QMessageBox::Critical;
    case BoxIcon::Question: return QMessageBox::Question;
    case BoxIcon::Warning: return QMessageBox::Warning;
    case BoxIcon::Information: return QMessageBox::Information;
    case BoxIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case BoxButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::Ok: break;
  }
  return QMessageBox::Ok;
}

BoxAnswer ShowReal(const MessageBoxCall& call) {
  QMessageBox box(call.owner);
  box.setWindowTitle(ToQString(call.title));
  box.setTextFormat(Qt::PlainText);  // as the system's box: the text as written, never markup
  box.setText(ToQString(call.text));
  box.setIcon(QtIcon(call.icon));
  box.setStandardButtons(QtButtons(call.buttons));
  box.setWindowModality(Qt::ApplicationModal);
  switch (box.exec()) {
    case QMessageBox::Yes: return BoxAnswer::Yes;
    case QMessageBox::No: return BoxAnswer::No;
    case QMessageBox::Cancel: return BoxAnswer::Cancel;
    default: return UnansweredResult(call);
  }
}

}  // namespace

BoxAnswer MessageBox(std::string_view text, std::string_view title, BoxButtons buttons, BoxIcon icon,
                     QWidget* owner) {
  MessageBoxCall call{std::string(text), std::string(title), buttons, icon, owner};
  MessageBoxScript answer;
  {
    std::lock_guard lock(boxMutex);
    answer = script;
    if (answer || recordReal) shown.push_back(call);
  }
  if (answer) return answer(call);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return BoxAnswer::Ok;
  if (QThread::currentThread() == app->thread()) return ShowReal(call);
  BoxAnswer result = UnansweredResult(call);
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

void RecordMessageBoxes(bool record) {
  std::lock_guard lock(boxMutex);
  recordReal = record;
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
