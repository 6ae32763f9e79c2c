// The exchange-rate calculator's window: the amount and options across the top, the two
// currency lists side by side, the result below them.
#include "plugins/contract/plugin.h"
#include "plugins/ratedesk/ratecalculator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using platform::ui::Kind;
using platform::ui::Require;

// Builds the controls from a table of name, kind, rectangle and text, then hands them to a
// RateCalculator. The names are the link between the two steps: one changed in the table must
// change in the Require calls too, and its kind must fit the Qt class asked for there.
QWidget* CreatePluginWindow() {
  platform::ui::Window* window = NewPluginWindow({
      {"标签EX累计生成3", Kind::Label, {30, 28, 400, 36}, "汇率换算", {}, "title"},
      {"标签EX", Kind::Label, {30, 84, 70, 28}, "兑换金额"},
      {"编辑框_运算", Kind::EditBox, {100, 82, 220, 30}},
      {"按钮EX1", Kind::Button, {330, 82, 90, 30}, "计算", {}, "primary"},
      {"标签EX1", Kind::Label, {450, 84, 90, 28}, "保留小数位："},
      {"编辑框3", Kind::EditBox, {540, 82, 50, 30}},
      {"选择框1", Kind::CheckBox, {610, 84, 120, 28}, "自动清空金额"},
      {"选择框2", Kind::CheckBox, {740, 84, 96, 28}, "使用大写"},
      {"标签EX2", Kind::Label, {30, 130, 200, 26}, "要兑换的货币："},
      {"列表框1", Kind::ListBox, {30, 160, 395, 290}},
      {"标签EX3", Kind::Label, {441, 130, 200, 26}, "要兑换的货币："},
      {"列表框2", Kind::ListBox, {441, 160, 395, 290}},
      {"标签_原货币", Kind::Label, {30, 464, 395, 48}},
      {"编辑框_结果", Kind::EditBox, {441, 470, 395, 32}},
      {"标签1", Kind::Label, {30, 524, 806, 26}, "当前汇率更新日期：", {}, "hint"},
  });
  // Designated initialisers have to follow the order in which RateControls declares its members.
  const RateControls controls = {
      .amount = Require<QLineEdit>(window, "编辑框_运算"),
      .places = Require<QLineEdit>(window, "编辑框3"),
      .result = Require<QLineEdit>(window, "编辑框_结果"),
      .fromList = Require<QListWidget>(window, "列表框1"),
      .toList = Require<QListWidget>(window, "列表框2"),
      .autoClear = Require<QCheckBox>(window, "选择框1"),
      .inWords = Require<QCheckBox>(window, "选择框2"),
      .convert = Require<QAbstractButton>(window, "按钮EX1"),
      .sourceLabel = Require<QLabel>(window, "标签_原货币"),
      .rateTimeLabel = Require<QLabel>(window, "标签1"),
  };
  // The label's initial text is only the caption without a date. ShowConversion shows it again and
  // fills in the date once an amount has come. The calculator created next is not deleted here,
  // since the window is its parent.
  controls.rateTimeLabel->hide();  // until a rate has been fetched
  (new RateCalculator(window, controls))->InitRateWindow();
  return window;
}
