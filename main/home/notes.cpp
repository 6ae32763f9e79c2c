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
#include <QScrollBar>
#include <QTimer>

#include <malloc.h>

namespace {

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

void OpenNotesFolder() { platform::OpenWithShell(NotesFolder(), "explore"); }

bool TrimWorkingSet(int processId) {
  if (processId != 0 && processId != platform::CurrentProcessId()) return false;
  malloc_trim(0);
  return true;
}

Notepad::Notepad(QWidget* window, const NotesControls& controls) : window_(window), controls_(controls) {
  QObject::connect(controls_.create, &QAbstractButton::clicked, controls_.create, [this] { NewNote(); });
  QObject::connect(controls_.locate, &QAbstractButton::clicked, controls_.locate, &OpenNotesFolder);
  QObject::connect(controls_.remove, &QAbstractButton::clicked, controls_.remove, [this] { DeleteNote(); });
  QObject::connect(controls_.list, &QListWidget::itemActivated, controls_.list,
                   [this](QListWidgetItem* item) { OpenNote(controls_.list->row(item)); });
  QObject::connect(controls_.timer, &QTimer::timeout, controls_.timer, [this] { OnNotesTimer(); });
}

void Notepad::Relist(bool renewTypedName) {
  QLineEdit* box = controls_.nameBox;
  const std::string current = platform::ui::Text(box);
  if (renewTypedName || !suggested_ || current == suggestedName_) {
    suggestedName_ = SuggestedNoteName();
    suggested_ = true;
    platform::ui::SetText(box, suggestedName_);
  }

  platform::CreateFolder(NotesFolder());
  QListWidget* list = controls_.list;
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

void Notepad::ListNotes() { Relist(false); }

void Notepad::NewNote() {
  const std::string name = platform::ui::Text(controls_.nameBox);
  const std::string path = NotePath(name + ".txt");
  if (!IsNoteNameInsideFolder(name) || platform::PathExists(path) ||
      !platform::WriteWholeFile(path, "")) {
    ShowMessage("无法新建TXT文档，请检查是否存在同名文件或文件名是否正确！", platform::BoxButtons::Ok, window_);
    return;
  }
  platform::OpenWithShell(path, "edit");
  // The name is used up: the box gets the next suggestion.
  Relist(true);
}

void Notepad::OpenNote(int index) const {
  QListWidget* list = controls_.list;
  if (index < 0 || index >= list->count()) return;
  platform::OpenNativeWithShell(OnDiskPath(OnDiskName(list, index)), "edit");
}

void Notepad::DeleteNote() {
  QListWidget* list = controls_.list;
  if (list->currentRow() < 0) return;
  const std::string name = platform::ui::ItemText(list, list->currentRow());
  const std::string onDiskName = OnDiskName(list, list->currentRow());
  if (ShowMessage("真的要删除 " + name + " 吗？", platform::BoxButtons::YesNo, window_) != platform::BoxAnswer::Yes) return;
  if (!platform::DeleteNativeFile(OnDiskPath(onDiskName))) return;
  // The timer may have relisted while the question was open: find the note again.
  for (int row = 0; row < list->count(); ++row) {
    if (OnDiskName(list, row) == onDiskName) {
      delete list->takeItem(row);
      break;
    }
  }
}

void Notepad::OnNotesTimer() {
  TrimWorkingSet();
  if (window_->windowFlags() & Qt::WindowStaysOnTopHint) {
    const bool shown = window_->isVisible();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    if (shown) window_->show();  // changing the flags hides a shown window
  }
  ListNotes();
}
