#pragma once
// The home page's notepad: plain-text notes, one ".txt" file each in the folder "note" of the
// program folder, listed in the notes list of the window handed to ConnectNotes and relisted
// by the 8-second notes timer.
#include <string>
#include <string_view>

class QWidget;

std::string NotesFolder();  // program folder + "\note"
// "新建文本文档" and the current local date-time as fourteen digits.
std::string SuggestedNoteName();
// False for a name that would put the note outside the notes folder.
bool IsNoteNameInsideFolder(std::string_view name);

// Refills the notes list from the folder. The name box gets a fresh suggested name unless the
// user typed a name of their own; the selected note stays selected while it exists.
void ListNotes();
// The click of "新建记事": creates the note named in the name box and opens it for editing.
void NewNote();
// The item event of the notes list: opens the note of that row for editing.
void OpenNote(int index);
// The click of "定位": opens the notes folder in the file manager.
void OpenNotesFolder();
// The click of "删除": deletes the selected note after asking.
void DeleteNote();
// The tick of the notes timer: trims memory, ends always-on-top and relists the notes.
void OnNotesTimer();
// Gives unused memory back to the system; only the own process (id 0 or its own id) can be
// trimmed here. True when it was trimmed.
bool TrimWorkingSet(int processId = 0);

// Binds the window's notepad buttons, list and timer to the routines above, which work on that
// window from then on.
void ConnectNotes(QWidget* window);
