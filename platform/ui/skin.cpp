/*
 * Holds the look of the kit as one Qt style sheet and sets it on a window, from where Qt applies
 * it to the controls inside. Rules select by widget class, by the "kind" and "role" properties and
 * by state, with the more specific rule winning and the later one winning a tie. The accent colour
 * #ff9900 is written out in each rule that uses it, and the logo's tile has the same value, so a
 * new accent means changing them all.
 */
#include "platform/ui/skin.h"

#include <QWidget>

namespace platform::ui {

// The sheet is a function-local static, built on the first call and shared from then on, so the
// returned reference stays valid while the program runs.
const QString& SkinStyleSheet() {
  // Order matters between rules of equal weight. A pressed primary button is usually hovered too,
  // so :pressed must follow :hover to show. The disabled rule names the primary role explicitly,
  // or the later primary rule would keep a disabled button orange. Sidebar items carry a
  // transparent 4px left border so that the text does not shift when selection colours it. The
  // slider handle is 12 + 2 * 2 = 16 px wide and, with its -6px margins around the 4px groove, 16
  // px high, so a radius of 8 makes it round.
  static const QString sheet = QStringLiteral(R"(
* { font-family: "WenQuanYi Micro Hei", "Noto Sans CJK SC", sans-serif; font-size: 13px; }
QWidget[kind="Window"] { background: #f3f5f8; color: #2b3340; }

QWidget[kind="SkinFrame"] { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #18222f, stop:1 #243447); }
QLabel[role="skinTitle"] { color: #ffffff; font-size: 14px; font-weight: bold; background: transparent; }
QToolButton[role="skinMinimise"], QToolButton[role="skinClose"] {
  color: #d5dde6; background: transparent; border: none; font-size: 15px; }
QToolButton[role="skinMinimise"]:hover { background: #34485e; color: #ffffff; }
QToolButton[role="skinClose"]:hover { background: #e04848; color: #ffffff; }

QFrame[kind="Panel"] { background: transparent; border: none; }
QFrame[role="card"] { background: #ffffff; border: 1px solid #dfe4ea; border-radius: 6px; }
QFrame[role="overlay"] { background: rgba(255, 255, 255, 225); border: none; border-radius: 6px; }
QFrame[role="page"] { background: #f3f5f8; border: none; }

QLabel { color: #2b3340; background: transparent; }
QLabel[role="heading"] { color: #18222f; font-size: 15px; font-weight: bold;
  border-left: 4px solid #ff9900; padding-left: 8px; }
QLabel[role="title"] { color: #18222f; font-size: 20px; font-weight: bold; }
QLabel[role="hint"] { color: #7b8594; font-size: 12px; }
QLabel[role="footer"] { color: #7b8594; font-size: 12px; }
QLabel[role="status"] { color: #2b3340; font-size: 14px; }
QLabel[role="clock"] { color: #18222f; font-size: 30px; font-weight: bold; }
QLabel[kind="PictureBox"] { background: transparent; }
QLabel[role="logo"] { background: transparent; }

QLineEdit, QPlainTextEdit, QComboBox {
  background: #ffffff; border: 1px solid #cfd6df; border-radius: 4px; padding: 3px 6px;
  selection-background-color: #ff9900; }
QLineEdit:focus, QPlainTextEdit:focus, QComboBox:focus { border: 1px solid #ff9900; }
QLineEdit[role="search"] { border: 2px solid #ff9900; border-radius: 4px; font-size: 14px; padding: 3px 8px; }

QPushButton { background: #ffffff; color: #2b3340; border: 1px solid #cfd6df; border-radius: 4px;
  padding: 4px 12px; }
QPushButton:hover { border-color: #ff9900; color: #c76f00; }
QPushButton:pressed { background: #fff3e0; }
QPushButton:disabled, QPushButton[role="primary"]:disabled { background: #eef1f4; color: #a8b0bb;
  border: 1px solid #dfe4ea; }
QPushButton[role="primary"] { background: #ff9900; color: #ffffff; border: 1px solid #f08c00; }
QPushButton[role="primary"]:hover { background: #ffa826; color: #ffffff; }
QPushButton[role="primary"]:pressed { background: #e68a00; }

QToolButton[kind="SuperButton"] { background: #ffffff; border: 1px solid #dfe4ea; border-radius: 6px;
  padding: 4px 8px; color: #2b3340; text-align: left; }
QToolButton[kind="SuperButton"]:hover { border-color: #ff9900; background: #fffaf2; }
QToolButton[role="searchButton"] { background: #ff9900; border: none; border-radius: 4px; color: #ffffff;
  font-weight: bold; }
QToolButton[role="searchButton"]:hover { background: #ffa826; }

QListWidget { background: #ffffff; border: 1px solid #dfe4ea; border-radius: 4px; outline: none; }
QListWidget::item { padding: 4px; }
QListWidget::item:selected { background: #fff0d9; color: #2b3340; }
QListWidget[role="sidebar"] { background: #1f2b3a; border: none; border-radius: 0; color: #d5dde6;
  font-size: 14px; }
QListWidget[role="sidebar"]::item { height: 44px; padding-left: 6px; border-left: 4px solid transparent; }
QListWidget[role="sidebar"]::item:hover { background: #2a3a4e; color: #ffffff; }
QListWidget[role="sidebar"]::item:selected { background: #2f4156; color: #ffffff;
  border-left: 4px solid #ff9900; }

QCheckBox { background: transparent; }
QCheckBox::indicator { width: 13px; height: 13px; background: #ffffff; border: 1px solid #aab3bf;
  border-radius: 2px; }
QCheckBox::indicator:checked { background: #ff9900; border: 1px solid #f08c00; border-radius: 2px; }
QProgressBar { background: #e6eaef; border: none; border-radius: 4px; text-align: center; color: #2b3340; }
QProgressBar::chunk { background: #ff9900; border-radius: 4px; }
QSlider::groove:horizontal { height: 4px; background: #dfe4ea; border-radius: 2px; }
QSlider::sub-page:horizontal { background: #ff9900; border-radius: 2px; }
QSlider::handle:horizontal { background: #ffffff; border: 2px solid #ff9900; width: 12px; margin: -6px 0;
  border-radius: 8px; }
QScrollBar:vertical { background: transparent; width: 10px; }
QScrollBar::handle:vertical { background: #c5ccd6; border-radius: 4px; min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { height: 0; width: 0; }
)");
  return sheet;
}

// Replaces any sheet set on this window before. Set "kind" and "role" on the controls before they
// are first styled: Qt does not restyle a widget by itself when a property used in a selector
// changes later.
void ApplySkin(QWidget* window) { window->setStyleSheet(SkinStyleSheet()); }

}  // namespace platform::ui
