#include "common/messages.h"

#include "common/datetimetext.h"
#include "common/text.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"

#include <QPointer>
#include <QWidget>

#include <mutex>

namespace {

std::mutex ownerMutex;
QPointer<QWidget> defaultOwner;  // cleared by Qt when the window goes

// Entries come from the window thread and from the configuration loader's worker: without
// the lock one read-append-write could overwrite the other's entry.
std::mutex runLogMutex;

platform::BoxAnswer ShowWithIcon(std::string_view text, platform::BoxButtons buttons, QWidget* owner,
                                 platform::BoxIcon icon) {
  return platform::MessageBox(text, kProgramTitle, buttons, icon, owner ? owner : DefaultMessageOwner());
}

}  // namespace

void SetDefaultMessageOwner(QWidget* owner) {
  std::lock_guard lock(ownerMutex);
  defaultOwner = owner;
}

QWidget* DefaultMessageOwner() {
  std::lock_guard lock(ownerMutex);
  return defaultOwner.data();
}

platform::BoxAnswer ShowMessage(std::string_view text, platform::BoxButtons buttons, QWidget* owner) {
  return ShowWithIcon(text, buttons, owner, platform::BoxIcon::Information);
}

platform::BoxAnswer ShowMessageTo(std::string_view text, platform::BoxButtons buttons, QWidget* owner) {
  return ShowWithIcon(text, buttons, owner, platform::BoxIcon::Stop);
}

std::string RunLogLine(std::string_view text, const platform::DateTime& time) {
  return FormatDateTime(time, 0) + ":\r\n" + std::string(text) + "\r\n";
}

void WriteRunLog(std::string_view text) {
  const std::string entry = RunLogLine(text, platform::Now());
  std::lock_guard lock(runLogMutex);
  AppendTextToFile(entry, platform::ProgramFolder() + "\\rz.log");
}

bool AppendTextToFile(std::string_view text, std::string_view path) {
  return WriteTextFile(ReadTextFile(path) + std::string(text), path);
}

bool WriteTextFile(std::string_view text, std::string_view path) {
  return platform::WriteWholeFile(path, text);
}
