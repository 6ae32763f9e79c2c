#include "platform/dialogs.h"

#include "platform/files.h"
#include "platform/gbk.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QThread>

#include <filesystem>
#include <mutex>

namespace platform {
namespace {

std::mutex dialogMutex;
DialogScript script;
std::vector<DialogCall> shown;

DialogAnswer ShowReal(const DialogCall& call) {
  DialogAnswer answer;
  const QString title = ToQString(call.title);
  const QString folder = QString::fromStdString(NativePath(call.initialFolder));
  if (call.kind == "colour") {
    const QColor colour = QColorDialog::getColor(Qt::black, call.owner, title);
    if (colour.isValid()) answer.colour = (colour.blue() << 16) | (colour.green() << 8) | colour.red();
    return answer;
  }
  QString chosen;
  if (call.kind == "folder") {
    chosen = QFileDialog::getExistingDirectory(call.owner, title, folder, QFileDialog::ShowDirsOnly);
  } else {
    QStringList filters;
    for (const std::string& filter : call.filters) filters << ToQString(filter);
    QString selected = filters.value(call.filterIndex);
    const QString joined = filters.join(QStringLiteral(";;"));
    chosen = call.kind == "save"
                 ? QFileDialog::getSaveFileName(call.owner, title, folder, joined, &selected,
                                                QFileDialog::DontConfirmOverwrite)
                 : QFileDialog::getOpenFileName(call.owner, title, folder, joined, &selected);
  }
  if (!chosen.isEmpty()) answer.path = SystemPath(chosen.toStdString());
  return answer;
}

DialogAnswer Show(DialogCall call) {
  DialogScript answerScript;
  {
    std::lock_guard lock(dialogMutex);
    answerScript = script;
    if (answerScript) shown.push_back(call);
  }
  if (answerScript) return answerScript(call);
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return {};
  if (QThread::currentThread() == app->thread()) return ShowReal(call);
  DialogAnswer answer;
  QMetaObject::invokeMethod(app, [&] { answer = ShowReal(call); }, Qt::BlockingQueuedConnection);
  return answer;
}

std::string WorkingFolder() {
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

void SetWorkingFolder(const std::string& nativeFolder) {
  std::error_code ignored;
  if (!nativeFolder.empty()) std::filesystem::current_path(nativeFolder, ignored);
}

// A file dialog changes the working folder to the chosen file's folder; callers that do not
// ask to keep that get the folder they had back.
std::string FileDialog(DialogCall call, bool keepWorkingFolder) {
  const std::string remembered = WorkingFolder();
  if (call.initialFolder.empty()) call.initialFolder = SystemPath(remembered);
  const std::string path = Show(std::move(call)).path;
  if (keepWorkingFolder) {
    if (!path.empty()) SetWorkingFolder(std::filesystem::path(NativePath(path)).parent_path().string());
  } else {
    SetWorkingFolder(remembered);
  }
  return path;
}

}  // namespace

std::vector<std::string> QtFileFilters(std::string_view filter) {
  std::vector<std::string> pieces;
  for (size_t start = 0;;) {
    const size_t bar = filter.find('|', start);
    pieces.emplace_back(filter.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<std::string> filters;
  for (size_t i = 0; i < pieces.size(); i += 2) {
    const std::string& description = pieces[i];
    std::string pattern = i + 1 < pieces.size() ? pieces[i + 1] : std::string();
    for (char& c : pattern) if (c == ';') c = ' ';
    if (pattern.empty()) {
      const bool looksLikePattern = description.find_first_of("*?") != std::string::npos;
      filters.push_back(looksLikePattern ? description : description + " (*)");
    } else if (description.ends_with("(" + pattern + ")")) {
      filters.push_back(description);
    } else {
      filters.push_back(description + " (" + pattern + ")");
    }
  }
  return filters;
}

std::string SaveFileDialog(QWidget* owner, std::string_view initialFolder, std::string_view title,
                           std::string_view filter, int filterIndex, bool keepWorkingFolder) {
  DialogCall call{"save", std::string(title), std::string(initialFolder), QtFileFilters(filter),
                  std::max(filterIndex, 1) - 1, owner};
  return FileDialog(std::move(call), keepWorkingFolder);
}

std::string OpenFileDialog(QWidget* owner, std::string_view initialFolder, std::string_view title,
                           std::string_view filter, bool keepWorkingFolder) {
  DialogCall call{"open", std::string(title), std::string(initialFolder), QtFileFilters(filter), 0, owner};
  return FileDialog(std::move(call), keepWorkingFolder);
}

int ChooseColour(QWidget* owner) {
  return Show(DialogCall{"colour", {}, {}, {}, 0, owner}).colour;
}

std::string ChooseFolder(QWidget* owner, std::string_view title) {
  return Show(DialogCall{"folder", std::string(title), {}, {}, 0, owner}).path;
}

void SetDialogScript(DialogScript newScript) {
  std::lock_guard lock(dialogMutex);
  script = std::move(newScript);
}

std::vector<DialogCall> ShownDialogs() {
  std::lock_guard lock(dialogMutex);
  return shown;
}

void ClearShownDialogs() {
  std::lock_guard lock(dialogMutex);
  shown.clear();
}

}  // namespace platform
