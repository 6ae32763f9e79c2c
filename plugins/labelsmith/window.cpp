// The barcode editor's window: the code and its look on the left, the batch list on the right.
#include "platform/ui/drawingboard.h"
#include "plugins/contract/plugin.h"
#include "plugins/labelsmith/barcodeeditor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using platform::ui::Kind;
using platform::ui::Require;

QWidget* CreatePluginWindow() {
  auto board = [](QWidget* parent) {
    return new platform::DrawingBoardWidget(kEditorBoardWidth, kEditorBoardHeight, parent);
  };
  platform::ui::Window* window = NewPluginWindow({
      {"窗口EX1", Kind::SkinFrame, {0, 0, 866, 32}},
      {"标签EX累计生成3", Kind::Label, {30, 48, 400, 32}, "条形码编辑器", {}, "title"},
      {"标签EX8", Kind::Label, {30, 98, 80, 26}, "UPC/EAN："},
      {"编辑框_UPCEAN条形码", Kind::EditBox, {110, 96, 200, 28}, "6901234567908"},
      {"按钮_导出条形码1", Kind::Button, {320, 96, 80, 28}, "制作", {}, "primary"},
      {"标签EX6", Kind::Label, {30, 140, 90, 26}, "条形码高度："},
      {"编辑框_高度", Kind::EditBox, {120, 138, 60, 28}, "50"},
      {"标签EX7", Kind::Label, {190, 140, 80, 26}, "最大" + std::to_string(kMaxBarHeight) + "Px", {}, "hint"},
      {"标签EX5", Kind::Label, {30, 182, 100, 26}, "文本背景颜色："},
      {"按钮_导出条形码8", Kind::Button, {130, 180, 32, 28}, "■"},
      {"标签EX4", Kind::Label, {180, 182, 75, 26}, "文本颜色："},
      {"按钮_导出条形码9", Kind::Button, {255, 180, 32, 28}, "■"},
      {"选择框1", Kind::CheckBox, {310, 182, 90, 26}, "字体加粗"},
      {"标签EX2", Kind::Label, {30, 224, 80, 26}, "条码图片："},
      {"画板_条形码", Kind::Custom, {110, 224, kEditorBoardWidth, kEditorBoardHeight}, {}, {}, nullptr, 0, board},
      {"标签EX3", Kind::Label, {110, 310, 290, 26}, "", {}, "hint"},
      {"按钮_导出条形码3", Kind::Button, {30, 350, 100, 30}, "保存图片"},
      {"按钮_导出条形码4", Kind::Button, {140, 350, 100, 30}, "复制图片"},
      {"按钮_导出条形码5", Kind::Button, {250, 350, 100, 30}, "编辑图片"},
      {"标签EX1", Kind::Label, {460, 98, 250, 26}, "批量导出（一行一条）："},
      {"按钮_导出条形码10", Kind::Button, {756, 96, 80, 28}, "粘贴"},
      {"编辑框_UPC列表", Kind::MultiLineEdit, {460, 132, 376, 360}},
      {"按钮_导出条形码2", Kind::Button, {460, 504, 160, 32}, "导出所有条形码", {}, "primary"},
      {"标签EX_导出信息", Kind::Label, {632, 508, 204, 26}, "", {}, "hint"},
  });
  const EditorControls controls = {
      .code = Require<QLineEdit>(window, "编辑框_UPCEAN条形码"),
      .make = Require<QAbstractButton>(window, "按钮_导出条形码1"),
      .height = Require<QLineEdit>(window, "编辑框_高度"),
      .textBackground = Require<QAbstractButton>(window, "按钮_导出条形码8"),
      .textColour = Require<QAbstractButton>(window, "按钮_导出条形码9"),
      .bold = Require<QCheckBox>(window, "选择框1"),
      .board = Require<platform::DrawingBoardWidget>(window, "画板_条形码"),
      .drawnKind = Require<QLabel>(window, "标签EX3"),
      .save = Require<QAbstractButton>(window, "按钮_导出条形码3"),
      .copy = Require<QAbstractButton>(window, "按钮_导出条形码4"),
      .edit = Require<QAbstractButton>(window, "按钮_导出条形码5"),
      .paste = Require<QAbstractButton>(window, "按钮_导出条形码10"),
      .batchList = Require<QPlainTextEdit>(window, "编辑框_UPC列表"),
      .exportAll = Require<QAbstractButton>(window, "按钮_导出条形码2"),
      .exportInfo = Require<QLabel>(window, "标签EX_导出信息"),
  };
  controls.bold->setChecked(true);
  // Caption and frame title from the descriptor's name.
  platform::ui::SetText(Require<QWidget>(window, "窗口EX1"), PluginName());
  (new BarcodeEditor(window, controls))->Connect();
  return window;
}
