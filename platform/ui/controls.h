#pragma once
// The control kit: windows are built from a table of controls, as the system's window
// descriptions are. Every control's objectName is its system name (GBK converted with
// platform::ToQString), so code and tests find controls by that name.
//
//   platform::ui::BuildWindow(this, "窗口标题", {866, 589}, {
//       {"外形框_首页", Kind::Panel, {200, 66, 866, 589}},
//       {"按钮2", Kind::Button, {400, 20, 80, 28}, "百度搜素", "外形框_首页"},
//   });
//   auto* box = platform::ui::Require<QLineEdit>(this, "编辑框_搜索");   // once, after BuildWindow
//   platform::ui::SetText(box, "abc");          // GBK in, GBK out
//
// Events are the widgets' own Qt signals (clicked, returnPressed, currentRowChanged, ...).
#include <QImage>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;
class QPlainTextEdit;
class QComboBox;

namespace platform::ui {

enum class Kind {
  SkinFrame,         // own title bar: title text, minimise (code 1) and close (code 2)  -> SkinFrame
  SuperButton,       // picture and caption                                              -> QToolButton
  EditBox,           // one line                                                          -> QLineEdit
  MultiLineEdit,     // several lines                                                     -> QPlainTextEdit
  Label,             //                                                                   -> QLabel
  TransparentLabel,  // label without background                                          -> QLabel
  Panel,             // shape frame; holds other controls                                 -> QFrame
  PictureBox,        // shows a picture; may hold other controls (clipped)                -> QLabel
  ListBox,           // entries with icons and item values                                -> QListWidget
  CheckList,         // entries with check marks                                          -> QListWidget
  ComboBox,          //                                                                   -> QComboBox
  Slider,            // horizontal, 0..value                                              -> QSlider
  ProgressBar,       // 0..value                                                          -> QProgressBar
  Button,            //                                                                   -> QPushButton
  CheckBox,          //                                                                   -> QCheckBox
  Timer,             // not a widget: a Timer (child of the window) with period = value   -> Timer
  Custom,            // made by ControlSpec::make (a drawing board, a browser box)
};

struct ControlSpec {
  std::string name = {};  // GBK system name, becomes objectName
  Kind kind = Kind::Label;
  QRect place = {};     // left, top, width, height inside the parent
  std::string caption = {};  // GBK caption or initial text
  std::string parent = {};   // GBK name of a control listed earlier; empty: the window itself
  const char* role = nullptr;  // optional ASCII skin role (style-sheet property "role")
  int value = 0;        // Timer: period in ms (0: stopped); Slider/ProgressBar: maximum
  std::function<QWidget*(QWidget* parent)> make = {};  // Kind::Custom only
};

// Sizes the window, sets its caption and skin and creates the controls in table order (later
// ones lie above earlier ones). A table holding a SkinFrame makes a top-level window frameless.
void BuildWindow(QWidget* window, std::string_view caption, QSize size,
                 const std::vector<ControlSpec>& controls);
// Creates one control inside parent (also usable after BuildWindow).
QObject* AddControl(QWidget* window, const ControlSpec& control);

// The control of a window by its GBK system name; null when missing or of another type.
QObject* FindObject(const QObject* window, std::string_view name);
template <class T = QWidget>
T* Find(const QObject* window, std::string_view name) {
  return qobject_cast<T*>(FindObject(window, name));
}
// The control a window's code relies on: one missing or of another type is a programming error,
// so it stops the program naming the control (any test building the window catches it).
[[noreturn]] void MissingControl(std::string_view name, const char* type);
template <class T>
T* Require(const QObject* window, std::string_view name) {
  T* control = Find<T>(window, name);
  if (!control) MissingControl(name, T::staticMetaObject.className());
  return control;
}
// The GBK system name of a control.
std::string ControlName(const QObject* control);

// Caption or content as GBK: edit boxes (text), labels, buttons, check boxes, combo boxes (the
// current text), the skin frame (its title), list boxes (the current entry), windows (caption).
// Multi-line edit boxes give their lines joined by CR LF, as the system's edit boxes do, and
// take CR LF or LF. While one holds a run of more than 1000 characters without a line break
// (however it got there), it shows its lines unwrapped: wrapping such a run costs the square of
// its length.
void SetText(QWidget* control, std::string_view text);
std::string Text(const QWidget* control);
// Adds the text at the end of a multi-line edit box, on the same terms as SetText.
void AppendText(QPlainTextEdit* lines, std::string_view text);

// Pictures of super buttons (icon) and picture boxes; an empty image clears it.
void SetPicture(QWidget* control, const QImage& picture);

// List boxes and check lists: entries with an optional icon and an item value. Rows are 0-based.
// The icon is a picture as LoadUiImage gives it; a null picture shows no icon.
int AddItem(QListWidget* list, std::string_view text, const QImage& icon = {}, std::int64_t value = 0);
// Many entries at once, without icon or item value: far quicker than one AddItem each.
void AddItems(QListWidget* list, std::span<const std::string> texts);
std::string ItemText(const QListWidget* list, int row);
std::int64_t ItemValue(const QListWidget* list, int row);
void SetItemChecked(QListWidget* list, int row, bool checked);
bool IsItemChecked(const QListWidget* list, int row);
// Combo boxes.
int AddItem(QComboBox* box, std::string_view text);
// Many entries at once: far quicker than one AddItem each.
void AddItems(QComboBox* box, std::span<const std::string> texts);

}  // namespace platform::ui
