#include "common/filelist.h"

#include "platform/files.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// True when the folder ends in a separator (a GBK trail byte of 0x5C is none).
bool EndsWithSeparator(std::string_view folder) {
  bool separator = false;
  for (size_t at = 0; at < folder.size(); ++at) {
    separator = folder[at] == '\\' || folder[at] == '/';
    if (static_cast<unsigned char>(folder[at]) >= 0x80) ++at;
  }
  return separator;
}

}  // namespace

int ListFiles(std::string_view folder, std::string_view wildcard, TextArray& files, bool fullPaths) {
  const std::string prefix = std::string(folder) + (EndsWithSeparator(folder) ? "" : "\\");
  for (std::string& name : platform::ListFolder(prefix, wildcard)) {
    files.push_back(fullPaths ? prefix + name : std::move(name));
    PumpPendingInput();
  }
  return static_cast<int>(files.size());
}

void PumpPendingInput() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}
