// The barcode lookup's window: single and batch lookup on the left, site and results on the right.
#include "plugins/codeprobe/barcodelookup.h"
#include "plugins/contract/plugin.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>

using platform::ui::Kind;
using platform::ui::Require;

QWidget* CreatePluginWindow() {
  platform::ui::Window* window = NewPluginWindow({
      {"窗口EX1", Kind::SkinFrame, {0, 0, 866, 32}},
      {"标签EX累计生成3", Kind::Label, {30, 48, 400, 32}, "EAN/UPC条码查询器", {}, "title"},
      {"标签EX8", Kind::Label, {30, 98, 150, 26}, "要查询的UPC/EAN码："},
      {"编辑框_要查询的条码", Kind::EditBox, {180, 96, 200, 28}},
      {"按钮1", Kind::Button, {390, 96, 80, 28}, "查询", {}, "primary"},
      {"标签EX1", Kind::Label, {30, 140, 250, 26}, "批量查询（一行一条）："},
      {"编辑框_UPC列表", Kind::MultiLineEdit, {30, 170, 440, 250}},
      {"按钮4", Kind::Button, {30, 430, 80, 30}, "粘贴"},
      {"按钮5", Kind::Button, {120, 430, 200, 30}, "批量查询列表中的条码", {}, "primary"},
      {"标签EX3", Kind::Label, {500, 98, 100, 26}, "查询来源："},
      {"列表框EX2", Kind::ListBox, {500, 128, 336, 204}},
      {"标签EX2", Kind::Label, {500, 340, 100, 26}, "查询结果："},
      {"编辑框_查询结果", Kind::MultiLineEdit, {500, 368, 336, 130}},
      {"标签EX_查询状态", Kind::Label, {30, 475, 440, 26}, "查询状态："},
      {"标签EX_导出信息1", Kind::Label, {30, 512, 80, 26}, "查询进度："},
      {"进度条EX1", Kind::ProgressBar, {110, 514, 360, 22}},
      {"按钮3", Kind::Button, {500, 510, 100, 30}, "||暂停"},
      {"按钮2", Kind::Button, {610, 510, 100, 30}, "□停止"},
  });
  const ProbeControls controls = {
      .frame = Require<QWidget>(window, "窗口EX1"),
      .code = Require<QLineEdit>(window, "编辑框_要查询的条码"),
      .lookup = Require<QAbstractButton>(window, "按钮1"),
      .batchList = Require<QPlainTextEdit>(window, "编辑框_UPC列表"),
      .paste = Require<QAbstractButton>(window, "按钮4"),
      .batchLookup = Require<QAbstractButton>(window, "按钮5"),
      .sites = Require<QListWidget>(window, "列表框EX2"),
      .results = Require<QPlainTextEdit>(window, "编辑框_查询结果"),
      .status = Require<QLabel>(window, "标签EX_查询状态"),
      .progress = Require<QProgressBar>(window, "进度条EX1"),
      .pause = Require<QAbstractButton>(window, "按钮3"),
      .stop = Require<QAbstractButton>(window, "按钮2"),
  };
  controls.results->setReadOnly(true);
  (new BarcodeLookup(window, controls))->InitProbeWindow();
  return window;
}
