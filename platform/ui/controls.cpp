#include "platform/ui/controls.h"

#include "platform/gbk.h"
#include "platform/ui/skin.h"
#include "platform/ui/skinframe.h"
#include "platform/ui/timer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

namespace platform::ui {
namespace {

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::SkinFrame: return "SkinFrame";
    case Kind::SuperButton: return "SuperButton";
    case Kind::EditBox: return "EditBox";
    case Kind::MultiLineEdit: return "MultiLineEdit";
    case Kind::Label: return "Label";
    case Kind::TransparentLabel: return "TransparentLabel";
    case Kind::Panel: return "Panel";
    case Kind::PictureBox: return "PictureBox";
    case Kind::ListBox: return "ListBox";
    case Kind::CheckList: return "CheckList";
    case Kind::ComboBox: return "ComboBox";
    case Kind::Slider: return "Slider";
    case Kind::ProgressBar: return "ProgressBar";
    case Kind::Button: return "Button";
    case Kind::CheckBox: return "CheckBox";
    case Kind::Timer: return "Timer";
    case Kind::Custom: return "Custom";
  }
  return "";
}

// Qt wraps a run of text that offers no line break (one giant word, codes or keywords joined
// without blanks) at a cost that grows with the square of its length: a line of a megabyte held
// the window thread for minutes. Runs up to this length wrap at a cost close to no wrapping.
constexpr qsizetype kLongestWrappedRun = 1000;
// Set on the kit's multi-line boxes: true while one shows its lines unwrapped for a giant run.
constexpr char kUnwrapped[] = "unwrappedForGiantRun";

bool HoldsGiantRun(const QString& text) {
  if (text.size() <= kLongestWrappedRun) return false;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  for (qsizetype from = 0, to; (to = breaks.toNextBoundary()) != -1; from = to) {
    if (to - from > kLongestWrappedRun) return true;
  }
  return false;
}

// The blocks from `block` up to `end`.
bool HoldsGiantRun(QTextBlock block, const QTextBlock& end) {
  for (; block.isValid() && block != end; block = block.next()) {
    if (block.length() > kLongestWrappedRun && HoldsGiantRun(block.text())) return true;
  }
  return false;
}

void Unwrap(QPlainTextEdit* edit) {
  if (edit->lineWrapMode() == QPlainTextEdit::NoWrap) return;  // a box that never wraps stays so
  edit->setProperty(kUnwrapped, true);
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
}

// The box shows its lines unwrapped while it holds a giant run; the whole text stays in it. A
// change is reported before the box lays it out (setPlainText aside, see SetText), so what the
// user pastes, drops or undoes counts as much as what the program sets.
QPlainTextEdit* MakeMultiLineEdit(const QString& text, QWidget* parent) {
  auto* edit = new QPlainTextEdit(text, parent);
  edit->setProperty(kUnwrapped, false);
  QObject::connect(edit->document(), &QTextDocument::contentsChange, edit, [edit](int position, int, int added) {
    QTextDocument* document = edit->document();
    if (!edit->property(kUnwrapped).toBool()) {
      if (HoldsGiantRun(document->findBlock(position), document->findBlock(position + added).next())) Unwrap(edit);
      return;
    }
    // Wrapping comes back once the change is over: a new text first takes the old one out.
    QTimer::singleShot(0, edit, [edit] {
      QTextDocument* document = edit->document();
      if (!edit->property(kUnwrapped).toBool() || HoldsGiantRun(document->begin(), document->end())) return;
      edit->setProperty(kUnwrapped, false);
      edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    });
  });
  return edit;
}

QWidget* MakeWidget(const ControlSpec& control, QWidget* parent) {
  const QString caption = ToQString(control.caption);
  switch (control.kind) {
    case Kind::SkinFrame: {
      auto* frame = new SkinFrame(parent);
      frame->SetTitle(control.caption);
      return frame;
    }
    case Kind::SuperButton: {
      auto* button = new QToolButton(parent);
      button->setText(caption);
      button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      button->setCursor(Qt::PointingHandCursor);
      return button;
    }
    case Kind::EditBox: return new QLineEdit(caption, parent);
    case Kind::MultiLineEdit: return MakeMultiLineEdit(caption, parent);
    case Kind::Label:
    case Kind::TransparentLabel: {
      auto* label = new QLabel(caption, parent);
      label->setTextFormat(Qt::PlainText);  // texts show as written, never as markup
      label->setWordWrap(true);
      if (control.kind == Kind::TransparentLabel) label->setAttribute(Qt::WA_TranslucentBackground);
      return label;
    }
    case Kind::Panel: {
      auto* frame = new QFrame(parent);
      frame->setAttribute(Qt::WA_StyledBackground);
      return frame;
    }
    case Kind::PictureBox: {
      auto* picture = new QLabel(parent);
      picture->setAlignment(Qt::AlignCenter);
      return picture;
    }
    case Kind::ListBox:
    case Kind::CheckList: {
      auto* list = new QListWidget(parent);
      list->setProperty("checkList", control.kind == Kind::CheckList);
      list->setIconSize(QSize(24, 24));
      return list;
    }
    case Kind::ComboBox: {
      auto* box = new QComboBox(parent);
      if (!caption.isEmpty()) box->addItem(caption);
      return box;
    }
    case Kind::Slider: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      slider->setRange(0, control.value > 0 ? control.value : 100);
      return slider;
    }
    case Kind::ProgressBar: {
      auto* bar = new QProgressBar(parent);
      bar->setRange(0, control.value > 0 ? control.value : 100);
      bar->setValue(0);
      return bar;
    }
    case Kind::Button: {
      auto* button = new QPushButton(caption, parent);
      button->setCursor(Qt::PointingHandCursor);
      return button;
    }
    case Kind::CheckBox: return new QCheckBox(caption, parent);
    case Kind::Custom: return control.make ? control.make(parent) : nullptr;
    case Kind::Timer: return nullptr;
  }
  return nullptr;
}

}  // namespace

QObject* AddControl(QWidget* window, const ControlSpec& control) {
  if (control.kind == Kind::Timer) {
    auto* timer = new Timer(window);
    timer->setObjectName(ToQString(control.name));
    timer->SetPeriod(control.value);
    return timer;
  }
  QWidget* parent = control.parent.empty() ? window : Find(window, control.parent);
  if (!parent) parent = window;
  QWidget* widget = MakeWidget(control, parent);
  if (!widget) return nullptr;
  if (widget->parentWidget() != parent) widget->setParent(parent);
  widget->setObjectName(ToQString(control.name));
  if (!widget->property("kind").isValid()) widget->setProperty("kind", KindName(control.kind));
  if (control.role) widget->setProperty("role", control.role);
  widget->setGeometry(control.place);
  widget->show();
  return widget;
}

void BuildWindow(QWidget* window, std::string_view caption, QSize size,
                 const std::vector<ControlSpec>& controls) {
  window->setWindowTitle(ToQString(caption));
  window->setFixedSize(size);
  window->setAttribute(Qt::WA_StyledBackground);
  window->setProperty("kind", "Window");
  ApplySkin(window);
  for (const ControlSpec& control : controls) {
    if (control.kind == Kind::SkinFrame && window->isWindow())
      window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint);
    AddControl(window, control);
  }
}

QObject* FindObject(const QObject* window, std::string_view name) {
  if (!window) return nullptr;
  return window->findChild<QObject*>(ToQString(name));
}

void MissingControl(std::string_view name, const char* type) {
  qFatal("The window has no %s named \"%s\"", type, ToQString(name).toUtf8().constData());
}

std::string ControlName(const QObject* control) {
  return control ? FromQString(control->objectName()) : std::string();
}

namespace {

QStringList ToQStrings(std::span<const std::string> texts) {
  QStringList labels;
  labels.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& text : texts) labels.push_back(ToQString(text));
  return labels;
}

// A multi-line box's lines end in LF; a box gets unwrapped before a giant run goes in, since it
// lays new text out before it reports it.
QString PlainLines(QPlainTextEdit* lines, std::string_view text) {
  QString plain = ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (lines->property(kUnwrapped).isValid() && HoldsGiantRun(plain)) Unwrap(lines);
  return plain;
}

}  // namespace

void SetText(QWidget* control, std::string_view text) {
  if (!control) return;
  const QString value = ToQString(text);
  if (auto* frame = qobject_cast<SkinFrame*>(control)) frame->SetTitle(text);
  else if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setText(value);
  else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) lines->setPlainText(PlainLines(lines, text));
  else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(value);
  else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(value);
  else if (auto* box = qobject_cast<QComboBox*>(control)) {
    if (box->isEditable()) box->setEditText(value);
    else box->setCurrentText(value);
  } else control->setWindowTitle(value);
}

void AppendText(QPlainTextEdit* lines, std::string_view text) {
  QTextCursor end(lines->document());
  end.movePosition(QTextCursor::End);
  end.insertText(PlainLines(lines, text));
}

std::string Text(const QWidget* control) {
  if (!control) return {};
  QString value;
  if (auto* frame = qobject_cast<const SkinFrame*>(control)) return frame->Title();
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) value = edit->text();
  else if (auto* lines = qobject_cast<const QPlainTextEdit*>(control))
    value = lines->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  else if (auto* label = qobject_cast<const QLabel*>(control)) value = label->text();
  else if (auto* button = qobject_cast<const QAbstractButton*>(control)) value = button->text();
  else if (auto* box = qobject_cast<const QComboBox*>(control)) value = box->currentText();
  else if (auto* list = qobject_cast<const QListWidget*>(control)) {
    if (list->currentItem()) value = list->currentItem()->text();
  } else value = control->windowTitle();
  return FromQString(value);
}

void SetPicture(QWidget* control, const QImage& picture) {
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    if (picture.isNull()) label->clear();
    else label->setPixmap(QPixmap::fromImage(picture));
  }
}

int AddItem(QListWidget* list, std::string_view text, const QImage& icon, std::int64_t value) {
  auto* item = new QListWidgetItem(ToQString(text), list);
  if (!icon.isNull()) item->setIcon(QIcon(QPixmap::fromImage(icon)));
  item->setData(Qt::UserRole, QVariant::fromValue<qint64>(value));
  if (list->property("checkList").toBool()) {
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  return list->row(item);
}

void AddItems(QListWidget* list, std::span<const std::string> texts) {
  const int first = list->count();
  // One insertion for all rows: the view handles each insertion as a whole.
  list->addItems(ToQStrings(texts));
  if (!list->property("checkList").toBool()) return;
  for (int row = first; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

std::string ItemText(const QListWidget* list, int row) {
  const QListWidgetItem* item = list ? list->item(row) : nullptr;
  return item ? FromQString(item->text()) : std::string();
}

std::int64_t ItemValue(const QListWidget* list, int row) {
  const QListWidgetItem* item = list ? list->item(row) : nullptr;
  return item ? item->data(Qt::UserRole).value<qint64>() : 0;
}

void SetItemChecked(QListWidget* list, int row, bool checked) {
  if (QListWidgetItem* item = list ? list->item(row) : nullptr)
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

bool IsItemChecked(const QListWidget* list, int row) {
  const QListWidgetItem* item = list ? list->item(row) : nullptr;
  return item && item->checkState() == Qt::Checked;
}

int AddItem(QComboBox* box, std::string_view text) {
  box->addItem(ToQString(text));
  return box->count() - 1;
}

void AddItems(QComboBox* box, std::span<const std::string> texts) {
  box->addItems(ToQStrings(texts));  // one insertion for all entries
}

}  // namespace platform::ui
