#pragma once

namespace platform::ui {

// Chinese texts for Qt's own buttons and dialogs (是/否, 确定, the file and colour dialogs), as
// the system's users see them. Call once after the QApplication exists.
void InstallStandardTexts();

}  // namespace platform::ui
