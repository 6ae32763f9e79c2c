#pragma once
// The home page's notepad: plain-text notes, one ".txt" file each in the folder "note" of the
// program folder, listed in the notes list and relisted by the 8-second notes timer.
#include <string>
#include <string_view>

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QTimer;
class QWidget;

std::string NotesFolder();  // program folder + "\note"
// "新建文本文档" and the current local date-time as fourteen digits.
std::string SuggestedNoteName();
// False for a name that would put the note outside the notes folder.
bool IsNoteNameInsideFolder(std::string_view name);

// The click of "定位": opens the notes folder in the file manager.
void OpenNotesFolder();
// Gives unused memory back to the system; only the own process (id 0 or its own id) can be
// trimmed here. True when it was trimmed.
bool TrimWorkingSet(int processId = 0);

// The controls the notepad works with.
struct NotesControls {
  QLineEdit* nameBox;        // "编辑框_新建"
  QListWidget* list;         // "列表框EX2"
  QAbstractButton* create;   // "新建记事"
  QAbstractButton* locate;   // "定位"
  QAbstractButton* remove;   // "删除"
  QTimer* timer;             // the 8-second notes timer
};

class Notepad {
 public:
  // The window owns the notepad's questions; the timer's first tick ends its always-on-top.
  Notepad(QWidget* window, const NotesControls& controls);

  // Refills the notes list from the folder. The name box gets a fresh suggested name unless the
  // user typed a name of their own; the selected note stays selected while it exists.
  void ListNotes();
  // The click of "新建记事": creates the note named in the name box and opens it for editing.
  void NewNote();
  // The item event of the notes list: opens the note of that row for editing.
  void OpenNote(int index) const;
  // The click of "删除": deletes the selected note after asking.
  void DeleteNote();
  // The tick of the notes timer: trims memory, ends always-on-top and relists the notes.
  void OnNotesTimer();

 private:
  void Relist(bool renewTypedName);

  QWidget* window_;
  NotesControls controls_;
  // The name last put into the name box: a different text there is the user's own.
  std::string suggestedName_;
  bool suggested_ = false;
};
