#pragma once
// The common dialogs: save file, open file, choose colour, choose folder. They are modal,
// run on the window thread (also when called from a worker) and tests script the answers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace platform {

struct DialogCall {
  std::string kind;           // "save", "open", "colour" or "folder"
  std::string title;          // GBK
  std::string initialFolder;  // GBK
  std::vector<std::string> filters;  // GBK, in Qt's form "description (patterns)"
  int filterIndex = 0;               // 0-based into filters
  QWidget* owner = nullptr;
};

struct DialogAnswer {
  std::string path;  // GBK; "" when cancelled (file and folder dialogs)
  int colour = -1;   // 0x00BBGGRR; -1 when cancelled (colour dialog)
};

// A path to write, or "" when cancelled. An empty initial folder means the working folder.
// Unless keepWorkingFolder is set, the working folder is restored after the dialog; when it
// is set and a file was chosen, the working folder is left at the chosen file's folder.
std::string SaveFileDialog(QWidget* owner, std::string_view initialFolder = {},
                           std::string_view title = "保存文件",
                           std::string_view filter = "TXT文档(*.txt)|*.txt|所有文件(*.*)|*.*",
                           int filterIndex = 1, bool keepWorkingFolder = false);
std::string OpenFileDialog(QWidget* owner, std::string_view initialFolder = {},
                           std::string_view title = "打开文件",
                           std::string_view filter = "所有文件(*.*)|*.*", bool keepWorkingFolder = false);
// 0x00BBGGRR, or -1 when cancelled.
int ChooseColour(QWidget* owner);
// A folder, or "" when cancelled.
std::string ChooseFolder(QWidget* owner, std::string_view title);

// The filter text "description|pattern|..." as Qt's list of file types; a piece without its
// pattern (a text without "|") lists its description as the pattern.
std::vector<std::string> QtFileFilters(std::string_view filter);

// Tests: a script answers the dialogs instead of showing them; dialogs are recorded only while a
// script is set.
using DialogScript = std::function<DialogAnswer(const DialogCall&)>;
void SetDialogScript(DialogScript script);
std::vector<DialogCall> ShownDialogs();
void ClearShownDialogs();

}  // namespace platform
