#include "platform/desktop.h"

#include "platform/files.h"
#include "platform/gbk.h"

#include <QStandardPaths>

#include <sys/stat.h>

#include <cstdlib>

namespace platform {
namespace {

std::string Location(QStandardPaths::StandardLocation location, std::string_view below = {}) {
  const QString folder = QStandardPaths::writableLocation(location);
  if (folder.isEmpty()) return {};
  return SystemPath(folder.toStdString()) + std::string(below);
}

// A string value of the key file format.
std::string EscapeValue(std::string_view utf8) {
  std::string value;
  for (const char c : utf8) {
    if (c == '\\') value += "\\\\";
    else if (c == '\n') value += "\\n";
    else if (c == '\r') value += "\\r";
    else if (c == '\t') value += "\\t";
    else value += c;
  }
  return value;
}

// One argument of the Exec key: quoted, with the characters the quoting rule reserves escaped
// and "%" doubled, before the general escaping of string values.
std::string ExecArgument(std::string_view utf8) {
  std::string quoted = "\"";
  for (const char c : utf8) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + "\"";
}

std::vector<std::string> TemporaryRoots() {
  std::vector<std::string> roots{"/tmp", "/var/tmp"};
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) roots.emplace_back(tmp);
  return roots;
}

}  // namespace

std::string SpecialFolderLocation(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::Documents: return Location(QStandardPaths::DocumentsLocation);
    case SpecialFolder::Desktop: return Location(QStandardPaths::DesktopLocation);
    case SpecialFolder::Fonts: return Location(QStandardPaths::FontsLocation);
    case SpecialFolder::StartMenu:
    case SpecialFolder::Programs: return Location(QStandardPaths::ApplicationsLocation);
    case SpecialFolder::Startup: return Location(QStandardPaths::GenericConfigLocation, "/autostart");
    case SpecialFolder::ApplicationData: return Location(QStandardPaths::GenericConfigLocation);
    case SpecialFolder::System: return "/usr/bin";
    case SpecialFolder::Temporary: return Location(QStandardPaths::TempLocation);
    case SpecialFolder::Cache: return Location(QStandardPaths::GenericCacheLocation);
  }
  return {};
}

std::string DesktopLauncherText(const DesktopLauncher& launcher) {
  std::string exec = ExecArgument(NativePath(launcher.program));
  for (const std::string& argument : launcher.arguments) exec += " " + ExecArgument(GbkToUtf8(argument));
  std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapeValue(GbkToUtf8(launcher.name)) + "\n";
  if (!launcher.description.empty()) text += "Comment=" + EscapeValue(GbkToUtf8(launcher.description)) + "\n";
  text += "Exec=" + EscapeValue(exec) + "\n";
  if (!launcher.workingFolder.empty()) text += "Path=" + EscapeValue(NativePath(launcher.workingFolder)) + "\n";
  if (!launcher.icon.empty()) text += "Icon=" + EscapeValue(NativePath(launcher.icon)) + "\n";
  text += "Terminal=false\n";
  return text;
}

bool WriteDesktopLauncher(std::string_view path, const DesktopLauncher& launcher) {
  if (!WriteWholeFile(path, DesktopLauncherText(launcher))) return false;
  ::chmod(NativePath(path).c_str(), 0755);
  return true;
}

bool IsArchiveToolFolder(std::string_view folder) {
  const std::string native = NativePath(folder) + "/";
  for (const std::string& root : TemporaryRoots()) {
    const std::string prefix = root.back() == '/' ? root : root + "/";
    if (!native.starts_with(prefix)) continue;
    const std::string first = native.substr(prefix.size(), native.find('/', prefix.size()) - prefix.size());
    if (first.starts_with(".fr-") || first.starts_with("ark-") || first.starts_with("xa-")) return true;
  }
  return false;
}

}  // namespace platform
