#include "main/home/notes.h"

#include "common/datetimetext.h"
#include "common/messages.h"
#include "main/home/notepicture.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/gbk.h"
#include "platform/process.h"
#include "platform/programfolder.h"
#include "platform/ui/controls.h"

#include <QAbstractButton>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <malloc.h>

namespace {

// The window whose home page holds the notepad: handed over by ConnectNotes.
QPointer<QWidget> notesWindow;

// The name last put into the name box: a different text there is the user's own.
class NotesState : public QObject {
 public:
  explicit NotesState(QWidget* window) : QObject(window) { setObjectName(kName); }
  static constexpr const char* kName = "NotesState";
  std::string suggestedName;
  bool suggested = false;
};

NotesState* StateOf(QWidget* window) {
  auto* state = dynamic_cast<NotesState*>(
      window->findChild<QObject*>(NotesState::kName, Qt::FindDirectChildrenOnly));
  return state ? state : new NotesState(window);
}

template <class Control>
Control* WindowControl(std::string_view name) {
  QWidget* window = notesWindow.data();
  return window ? platform::ui::Find<Control>(window, name) : nullptr;
}
QLineEdit* NameBox() { return WindowControl<QLineEdit>("编辑框_新建"); }
QListWidget* NotesList() { return WindowControl<QListWidget>("列表框EX2"); }

std::string NotePath(std::string_view fileName) { return NotesFolder() + "\\" + std::string(fileName); }

// Each item keeps its file's name as the file system gives it: the shown GBK name of a note
// named outside the program (an emoji becomes "?") may lead to another note, or to none.
constexpr int kOnDiskNameRole = Qt::UserRole + 1;

std::string OnDiskName(const QListWidget* list, int row) {
  const QListWidgetItem* item = list->item(row);
  return item ? item->data(kOnDiskNameRole).toByteArray().toStdString() : std::string();
}

std::string OnDiskPath(const std::string& onDiskName) {
  return platform::NativePath(NotesFolder()) + "/" + onDiskName;
}

const QImage& NoteImage() {
  static const QImage image = QImage::fromData(
      reinterpret_cast<const uchar*>(NotePicture().data()), static_cast<int>(NotePicture().size()));
  return image;
}

void Relist(bool renewTypedName) {
  QWidget* window = notesWindow.data();
  if (!window) return;
  NotesState* state = StateOf(window);
  if (QLineEdit* box = NameBox()) {
    const std::string current = platform::ui::Text(box);
    if (renewTypedName || !state->suggested || current == state->suggestedName) {
      state->suggestedName = SuggestedNoteName();
      state->suggested = true;
      platform::ui::SetText(box, state->suggestedName);
    }
  }

  platform::CreateFolder(NotesFolder());
  QListWidget* list = NotesList();
  if (!list) return;
  const std::string selected = OnDiskName(list, list->currentRow());
  const int scrolled = list->verticalScrollBar()->value();
  list->clear();
  for (const platform::FolderEntry& note : platform::ListFolderEntries(NotesFolder(), "*.txt")) {
    const int row = platform::ui::AddItem(list, note.name, NoteImage());
    list->item(row)->setData(kOnDiskNameRole, QByteArray::fromStdString(note.nativeName));
    if (!selected.empty() && note.nativeName == selected) list->setCurrentRow(row);
  }
  // The list stays where the user scrolled it.
  list->doItemsLayout();
  list->verticalScrollBar()->setValue(scrolled);
}

}  // namespace

std::string NotesFolder() { return platform::ProgramFolder() + "\\note"; }

std::string SuggestedNoteName() { return "新建文本文档" + FormatDateTime(platform::Now(), 4); }

bool IsNoteNameInsideFolder(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (platform::IsGbkLeadByte(byte) && i + 1 < name.size()) {
      ++i;  // a trail byte may be 0x5C without being a separator
    } else if (byte == '\\' || byte == '/') {
      return false;
    }
  }
  return true;
}

void ListNotes() { Relist(false); }

void NewNote() {
  QLineEdit* box = NameBox();
  if (!box) return;
  const std::string name = platform::ui::Text(box);
  const std::string path = NotePath(name + ".txt");
  if (!IsNoteNameInsideFolder(name) || platform::PathExists(path) ||
      !platform::WriteWholeFile(path, "")) {
    ShowMessage("无法新建TXT文档，请检查是否存在同名文件或文件名是否正确！", platform::BoxButtons::Ok, notesWindow.data());
    return;
  }
  platform::OpenWithShell(path, "edit");
  // The name is used up: the box gets the next suggestion.
  Relist(true);
}

void OpenNote(int index) {
  QListWidget* list = NotesList();
  if (!list || index < 0 || index >= list->count()) return;
  platform::OpenNativeWithShell(OnDiskPath(OnDiskName(list, index)), "edit");
}

void OpenNotesFolder() { platform::OpenWithShell(NotesFolder(), "explore"); }

void DeleteNote() {
  QListWidget* list = NotesList();
  if (!list || list->currentRow() < 0) return;
  const std::string name = platform::ui::ItemText(list, list->currentRow());
  const std::string onDiskName = OnDiskName(list, list->currentRow());
  if (ShowMessage("真的要删除 " + name + " 吗？", platform::BoxButtons::YesNo, notesWindow.data()) != platform::BoxAnswer::Yes) return;
  if (!platform::DeleteNativeFile(OnDiskPath(onDiskName))) return;
  // The timer may have relisted while the question was open: find the note again.
  for (int row = 0; row < list->count(); ++row) {
    if (OnDiskName(list, row) == onDiskName) {
      delete list->takeItem(row);
      break;
    }
  }
}

void OnNotesTimer() {
  TrimWorkingSet();
  QWidget* window = notesWindow.data();
  if (!window) return;
  if (window->windowFlags() & Qt::WindowStaysOnTopHint) {
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown) window->show();  // changing the flags hides a shown window
  }
  ListNotes();
}

bool TrimWorkingSet(int processId) {
  if (processId != 0 && processId != platform::CurrentProcessId()) return false;
  malloc_trim(0);
  return true;
}

void ConnectNotes(QWidget* window) {
  notesWindow = window;
  if (!window) return;
  auto connectClick = [window](std::string_view name, void (*routine)()) {
    if (auto* button = WindowControl<QAbstractButton>(name)) {
      QObject::connect(button, &QAbstractButton::clicked, window, routine);
    }
  };
  connectClick("按钮5", NewNote);
  connectClick("按钮4", OpenNotesFolder);
  connectClick("按钮6", DeleteNote);
  if (QListWidget* list = NotesList()) {
    QObject::connect(list, &QListWidget::itemActivated, window,
                     [list](QListWidgetItem* item) { OpenNote(list->row(item)); });
  }
  if (auto* timer = WindowControl<QTimer>("时钟1")) {
    QObject::connect(timer, &QTimer::timeout, window, &OnNotesTimer);
  }
}
