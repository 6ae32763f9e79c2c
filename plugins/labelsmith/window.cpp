// The barcode editor's window: the code and its look on the left, the batch list on the right.
#include "platform/ui/drawingboard.h"
#include "plugins/contract/plugin.h"
#include "plugins/labelsmith/barcodeeditor.h"

#include <QCheckBox>

using platform::ui::Kind;

QWidget* CreatePluginWindow() {
  auto* window = new QWidget;
  auto* editor = new BarcodeEditor(window);
  auto board = [](QWidget* parent) {
    return new platform::DrawingBoardWidget(kEditorBoardWidth, kEditorBoardHeight, parent);
  };
  platform::ui::BuildWindow(window, PluginName(), {kPluginWindowWidth, kPluginWindowHeight}, {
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
  if (auto* bold = platform::ui::Find<QCheckBox>(window, "选择框1")) bold->setChecked(true);
  // Caption and frame title from the descriptor's name.
  platform::ui::SetText(platform::ui::Find(window, "窗口EX1"), PluginName());
  editor->Connect();
  return window;
}
