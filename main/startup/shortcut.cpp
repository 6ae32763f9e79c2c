#include "main/startup/shortcut.h"

#include "common/codepage.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/programfolder.h"

std::string SpecialFolderPath(int kind) {
  using platform::SpecialFolder;
  std::string folder;
  switch (kind) {
    case 0:
    case 3: folder = platform::SpecialFolderLocation(SpecialFolder::Desktop); break;
    case 1: folder = platform::SpecialFolderLocation(SpecialFolder::Documents); break;
    case 4: folder = platform::SpecialFolderLocation(SpecialFolder::Fonts); break;
    case 5: folder = platform::SpecialFolderLocation(SpecialFolder::StartMenu); break;
    case 6: folder = platform::SpecialFolderLocation(SpecialFolder::Programs); break;
    case 7: folder = platform::SpecialFolderLocation(SpecialFolder::Startup); break;
    case 8: folder = platform::SpecialFolderLocation(SpecialFolder::ApplicationData); break;
    case 10: folder = platform::SpecialFolderLocation(SpecialFolder::System); break;
    case 11: folder = platform::SpecialFolderLocation(SpecialFolder::Temporary); break;
    case 12: folder = platform::SpecialFolderLocation(SpecialFolder::Cache); break;
    default: return {};  // favourites and the Windows folder have no counterpart here
  }
  if (folder.empty()) return {};
  return folder.ends_with('/') ? folder : folder + "/";
}

namespace {

// The program's own icon beside it, else the desktop's icon for programs.
std::string ProgramIcon(std::string_view program) {
  const std::string own = std::string(program) + std::string(platform::kProgramIconSuffix);
  return platform::PathExists(own) ? own : "application-x-executable";
}

}  // namespace

bool CreateDesktopShortcut(std::string_view name, std::string_view target,
                           const std::vector<std::string>& arguments, std::string_view icon, int /*windowStyle*/,
                           std::string_view description, std::string_view /*hotkey*/) {
  const bool hasFolder = FindText(name, "\\") > 0 || FindText(name, "/") > 0;
  const std::string fileName = hasFolder ? FileNameOfPath(name) : std::string(name);
  // A desktop without its folder yet gets it where the user's folders name it.
  const std::string desktop = SpecialFolderPath(0);
  if (desktop.empty() || !platform::CreateFolderPath(desktop)) return false;
  std::string path = desktop + fileName;
  if (FindText(fileName, platform::kShortcutSuffix, 1, true) < 0) path += platform::kShortcutSuffix;
  platform::DeleteFile(path);

  const std::string native = platform::NativePath(target);
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos || slash == 0) return false;
  platform::DesktopLauncher launcher;
  launcher.name = fileName;
  launcher.program = std::string(target);
  launcher.arguments = arguments;
  launcher.workingFolder = platform::SystemPath(native.substr(0, slash + 1));
  launcher.icon = icon.empty() ? ProgramIcon(target) : std::string(icon);
  launcher.description = std::string(description);
  return platform::WriteDesktopLauncher(path, launcher);
}
