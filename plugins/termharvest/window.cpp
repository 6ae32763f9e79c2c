// The harvester's window: keyword and sources on the left, results in the middle, the joined
// marketplace text on the right.
#include "plugins/contract/plugin.h"
#include "plugins/termharvest/keywordharvester.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

using platform::ui::Kind;
using platform::ui::Require;

// Builds the window from a table of controls, then looks each control up by name and hands the set
// to a new harvester. The names are the only link between the two steps, so a control renamed in
// the table must be renamed in its Require call as well. Rectangles are x, y, width and height:
// the start button at 440 is 90 wide and ends at 530, 16 short of the status label at 546.
QWidget* CreatePluginWindow() {
  platform::ui::Window* window = NewPluginWindow({
      {"窗口EX1", Kind::SkinFrame, {0, 0, 866, 32}},
      {"标签EX1", Kind::Label, {30, 50, 70, 28}, "关键词："},
      {"编辑框_关键词抓取_关键词", Kind::EditBox, {100, 48, 330, 30}},
      {"按钮开始", Kind::Button, {440, 48, 90, 30}, "开始", {}, "primary"},
      {"标签_关键词抓取_抓取提示", Kind::Label, {546, 50, 290, 28}, "状态：就绪。", {}, "hint"},
      {"标签EX2", Kind::Label, {30, 92, 120, 26}, "关键词来源："},
      {"选择框3", Kind::CheckBox, {170, 92, 70, 26}, "全选"},
      {"选择列表框_关键词抓取_关键词来源", Kind::CheckList, {30, 122, 210, 372}},
      {"选择框_过滤中文", Kind::CheckBox, {30, 500, 210, 26}, "过滤中文"},
      {"选择框_关键词抓取_结果中去除关键字", Kind::CheckBox, {30, 528, 210, 26}, "结果中去除关键字"},
      {"标签EX3", Kind::Label, {260, 92, 150, 26}, "推荐关键词："},
      {"列表框_关键词抓取_输出列表", Kind::ListBox, {260, 122, 270, 396}},
      {"标签EX4", Kind::Label, {546, 92, 200, 26}, "亚马逊格式："},
      {"编辑框_关键词抓取_输出亚马逊", Kind::MultiLineEdit, {546, 122, 290, 290}},
      {"标签EX字数", Kind::Label, {546, 418, 290, 26}, "字数：0", {}, "hint"},
      {"标签EX5", Kind::Label, {546, 452, 80, 28}, "随机数量："},
      {"编辑框_随机数量", Kind::EditBox, {626, 450, 70, 30}},
      {"按钮3", Kind::Button, {546, 486, 90, 30}, "全部插入"},
      {"按钮2", Kind::Button, {646, 486, 90, 30}, "随机抽取"},
      {"按钮1", Kind::Button, {746, 486, 90, 30}, "复制"},
      {"进度条_关键词抓取_进度", Kind::ProgressBar, {260, 526, 576, 20}},
  });
  // The frame has no caption in the table, since its text is the plugin's name and is fetched
  // here.
  platform::ui::SetText(Require<QWidget>(window, "窗口EX1"), PluginName());
  // Designated initialisers must follow the order in which HarvestControls declares its fields, so
  // a field moved there has to move here too.
  const HarvestControls controls = {
      .keyword = Require<QLineEdit>(window, "编辑框_关键词抓取_关键词"),
      .start = Require<QAbstractButton>(window, "按钮开始"),
      .status = Require<QLabel>(window, "标签_关键词抓取_抓取提示"),
      .selectAll = Require<QCheckBox>(window, "选择框3"),
      .sources = Require<QListWidget>(window, "选择列表框_关键词抓取_关键词来源"),
      .lettersOnly = Require<QCheckBox>(window, "选择框_过滤中文"),
      .removeKeyword = Require<QCheckBox>(window, "选择框_关键词抓取_结果中去除关键字"),
      .results = Require<QListWidget>(window, "列表框_关键词抓取_输出列表"),
      .joined = Require<QPlainTextEdit>(window, "编辑框_关键词抓取_输出亚马逊"),
      .joinedSize = Require<QLabel>(window, "标签EX字数"),
      .randomCount = Require<QLineEdit>(window, "编辑框_随机数量"),
      .insertAll = Require<QAbstractButton>(window, "按钮3"),
      .randomPick = Require<QAbstractButton>(window, "按钮2"),
      .copy = Require<QAbstractButton>(window, "按钮1"),
      .progress = Require<QProgressBar>(window, "进度条_关键词抓取_进度"),
  };
  (new KeywordHarvester(window, controls))->InitHarvestWindow();
  // The harvester takes the window as its QObject parent and is deleted together with it, so no
  // pointer to it needs keeping.
  return window;
}
