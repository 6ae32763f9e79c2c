// The code generator's window: the EAN and UPC pages on the left, the shared code list with its
// tools and drawing board on the right, and the overlay shown while the cloud rules load.
#include "platform/ui/drawingboard.h"
#include "plugins/codemint/codegenerator.h"
#include "plugins/codemint/waitingpicture.h"
#include "plugins/contract/plugin.h"

#include "platform/ui/timer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>

using platform::ui::Kind;
using platform::ui::Require;

namespace {

constexpr int kBoardWidth = 150;
constexpr int kBoardHeight = 72;
constexpr int kSliderMaximum = 10000;

// The rows of one page, inside its frame; the names differ between the pages.
struct PageNames {
  const char* frame;
  const char* heading;
  const char* choiceLabel;
  const char* choice;
  const char* manufacturer;
  const char* product;
  const char* random;
  const char* count;
  const char* slider;
  const char* total;
  const char* run;
  const char* allNew;
  const char* status;
};

void AddPage(std::vector<platform::ui::ControlSpec>& controls, const PageNames& page, const char* headingText) {
  const std::string frame = page.frame;
  auto label = [&](int top, const char* text) {
    controls.push_back({std::string(page.frame) + "_" + std::to_string(top), Kind::Label, {20, top + 2, 84, 26},
                        text, frame});
  };
  controls.push_back({page.frame, Kind::Panel, {24, 72, 360, 456}, {}, {}, "card"});
  controls.push_back({page.heading, Kind::Label, {20, 14, 300, 30}, headingText, frame, "heading"});
  label(64, page.choiceLabel);
  controls.push_back({page.choice, Kind::ComboBox, {104, 64, 236, 28}, {}, frame});
  label(110, "厂商代码：");
  controls.push_back({page.manufacturer, Kind::EditBox, {104, 110, 236, 28}, {}, frame});
  label(156, "商品代码：");
  controls.push_back({page.product, Kind::EditBox, {104, 156, 160, 28}, {}, frame});
  controls.push_back({page.random, Kind::Button, {272, 156, 68, 28}, "随机", frame});
  label(202, "生成数量：");
  controls.push_back({page.count, Kind::EditBox, {104, 202, 80, 28}, {}, frame});
  controls.push_back({page.slider, Kind::Slider, {192, 206, 148, 22}, {}, frame, nullptr, kSliderMaximum});
  label(248, "累计生成：");
  controls.push_back({page.total, Kind::Label, {104, 250, 236, 26}, "0", frame});
  controls.push_back({page.run, Kind::Button, {20, 300, 120, 36}, "生成", frame, "primary"});
  controls.push_back({page.allNew, Kind::Button, {150, 300, 190, 36}, "一键生成全新码", frame});
  controls.push_back({page.status, Kind::Label, {20, 350, 320, 44}, {}, frame, "status"});
}

constexpr PageNames kEanPage = {"外形框EXEAN", "标签EX_EAN生成", "国家代号：", "组合框_EAN_国家代码",
                                "编辑框_EAN_厂商代码", "编辑框_EAN_商品代码", "按钮15", "编辑框_EAN_生成数量",
                                "滑块条EX1", "标签EX累计生成", "按钮8", "按钮_EAN_生成新码", "标签EX提示信息1"};
constexpr PageNames kUpcPage = {"外形框EXUPC", "标签EX_UPC生成", "旗码：", "组合框_UPC_旗码",
                                "编辑框_UPC_厂商代码", "编辑框_UPC_商品代码", "按钮_UPC_随机", "编辑框_UPC_生成数量",
                                "滑块条EX2", "标签EX累计生成1", "按钮_upc_生成", "按钮_UPC_一键生成全新",
                                "标签EX提示信息"};

GeneratorControls::Page RequirePage(const QWidget* window, const PageNames& page) {
  return {
      .frame = Require<QWidget>(window, page.frame),
      .choice = Require<QComboBox>(window, page.choice),
      .manufacturer = Require<QLineEdit>(window, page.manufacturer),
      .product = Require<QLineEdit>(window, page.product),
      .random = Require<QAbstractButton>(window, page.random),
      .count = Require<QLineEdit>(window, page.count),
      .slider = Require<QSlider>(window, page.slider),
      .total = Require<QLabel>(window, page.total),
      .run = Require<QAbstractButton>(window, page.run),
      .allNew = Require<QAbstractButton>(window, page.allNew),
      .status = Require<QLabel>(window, page.status),
  };
}

}  // namespace

QWidget* CreatePluginWindow() {
  std::vector<platform::ui::ControlSpec> controls = {
      {"标签EX累计生成6", Kind::Label, {24, 18, 300, 36}, "UPC条码生成/EAN条码生成", {}, "title"},
      {"按钮EX2", Kind::Button, {336, 22, 96, 30}, "生成EAN"},
      {"按钮EX1", Kind::Button, {440, 22, 96, 30}, "生成UPC码"},
      {"选择框EX1", Kind::CheckBox, {556, 24, 150, 26}, "屏蔽已生成过的码"},
      {"按钮5", Kind::Button, {712, 22, 130, 30}, "清空已屏蔽号段"},
      {"时钟1", Kind::Timer},
  };
  AddPage(controls, kEanPage, "EAN生成");
  AddPage(controls, kUpcPage, "UPC生成");
  auto board = [](QWidget* parent) { return new platform::DrawingBoardWidget(kBoardWidth, kBoardHeight, parent); };
  auto waiting = [](QWidget* parent) { return new WaitingPicture(parent); };
  const std::string list = "外形框EX1";
  const std::string footer = "外形框EX2";
  controls.insert(controls.end(), {
      {"图片框EX_等待", Kind::Custom, {324, 484, 40, 40}, {}, {}, nullptr, 0, waiting},
      {list, Kind::Panel, {400, 72, 442, 456}, {}, {}, "card"},
      {"选择列表框1", Kind::CheckList, {14, 14, 250, 390}, {}, list},
      {"选择框1", Kind::CheckBox, {14, 414, 120, 28}, "全选", list},
      {"按钮_导出条形码", Kind::Button, {276, 14, 152, 32}, "导出为条形码图片", list},
      {"按钮EX", Kind::Button, {276, 54, 152, 32}, "导出选中条码为TXT", list},
      {"按钮EX3", Kind::Button, {276, 94, 152, 32}, "复制选中条码", list},
      {"按钮EX4", Kind::Button, {276, 134, 152, 32}, "批量检查是否可用", list, "primary"},
      {"按钮EX5", Kind::Button, {276, 174, 152, 32}, "清空列表", list},
      // The code box takes the column's whole width, so that a 13-digit code shows whole; its
      // button sits on the caption's row.
      {"标签EX_生成条码图片", Kind::Label, {276, 226, 100, 24}, "生成条码图片：", list},
      {"编辑框_UPCEAN条形码", Kind::EditBox, {276, 254, 152, 28}, {}, list},
      {"按钮_导出条形码1", Kind::Button, {380, 222, 48, 28}, "生成", list},
      {"画板_条形码", Kind::Custom, {276, 294, kBoardWidth, kBoardHeight}, {}, list, nullptr, 0, board},
      {footer, Kind::Panel, {0, 536, 866, 53}},
      {"标签EX累计生成4", Kind::Label, {24, 4, 820, 22},
       "2.5秒急速生成10000条UPC/EAN码 支持批量检查 批量导出 批量导出条形码 自动过滤使用过的码 智能云同步无效码",
       footer, "footer"},
      {"标签EX累计生成5", Kind::Label, {24, 26, 640, 22},
       "支持生成UPC-A码或者EAN-13码，两种亚马逊均可使用，建议使用EAN码，容错率较高。", footer, "footer"},
      {"选择框EX2", Kind::CheckBox, {690, 24, 150, 24}, "同意加入云服务", footer},
      {"外形框EX3", Kind::Panel, {24, 72, 832, 456}, {}, {}, "overlay"},
      {"标签EX5", Kind::Label, {116, 200, 600, 56}, {}, "外形框EX3", "heading"},
  });
  platform::ui::Window* window = NewPluginWindow(controls);

  const GeneratorControls generator = {
      .showEan = Require<QAbstractButton>(window, "按钮EX2"),
      .showUpc = Require<QAbstractButton>(window, "按钮EX1"),
      .blockUsed = Require<QCheckBox>(window, "选择框EX1"),
      .clearBlocked = Require<QAbstractButton>(window, "按钮5"),
      .waiting = Require<QWidget>(window, "图片框EX_等待"),
      .codeList = Require<QListWidget>(window, "选择列表框1"),
      .selectAll = Require<QCheckBox>(window, "选择框1"),
      .exportPictures = Require<QAbstractButton>(window, "按钮_导出条形码"),
      .exportTxt = Require<QAbstractButton>(window, "按钮EX"),
      .copy = Require<QAbstractButton>(window, "按钮EX3"),
      .check = Require<QAbstractButton>(window, "按钮EX4"),
      .clearList = Require<QAbstractButton>(window, "按钮EX5"),
      .drawnCode = Require<QLineEdit>(window, "编辑框_UPCEAN条形码"),
      .draw = Require<QAbstractButton>(window, "按钮_导出条形码1"),
      .board = Require<platform::DrawingBoardWidget>(window, "画板_条形码"),
      .overlay = Require<QWidget>(window, "外形框EX3"),
      .overlayText = Require<QLabel>(window, "标签EX5"),
      .rulesTimer = Require<platform::ui::Timer>(window, "时钟1"),
      .ean = RequirePage(window, kEanPage),
      .upc = RequirePage(window, kUpcPage),
  };
  generator.upc.frame->hide();
  generator.waiting->hide();
  generator.overlay->hide();
  generator.blockUsed->setChecked(true);
  generator.overlayText->setAlignment(Qt::AlignCenter);
  (new CodeGenerator(window, generator))->InitGeneratorWindow();
  return window;
}
