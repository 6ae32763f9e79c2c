// The help page's window: logo, program information and buttons above the product description.
#include "platform/gbk.h"
#include "platform/ui/logo.h"
#include "plugins/assist/helppage.h"
#include "plugins/contract/plugin.h"
#include "tradelark/version.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>

using platform::ui::Kind;
using platform::ui::Require;

namespace {

// The title macro is joined to the text by literal concatenation, so it has to expand to a string
// literal.
constexpr const char* kProductDescription =
    TRADELARK_TITLE " 跨境电商卖家工具箱\r\n"
    "\r\n"
    "关键字推荐：从谷歌、百度、淘宝、亚马逊各国站点和速卖通的搜索建议中收集关键字，"
    "一次得到买家常搜的长尾词，可去除重复，并导出为亚马逊后台可用的格式。\r\n"
    "\r\n"
    "UPC条码生成器：批量生成EAN-13和UPC-A条码，自动计算校验位，与以前生成过的条码去重复，"
    "还可检查条码在美国亚马逊上是否已被使用。\r\n"
    "\r\n"
    "条形码编辑器：把EAN-13或UPC-A条码画成图片，可调整高度、颜色和字体，"
    "保存、复制条码图片或批量导出整批条码。\r\n"
    "\r\n"
    "整句翻译：借助在线翻译服务翻译整句和整段文字，方便撰写外贸产品的标题和描述。\r\n"
    "\r\n"
    "条码查重复：校验条码的长度和校验位，在八个亚马逊站点上查询条码是否已被使用，"
    "支持批量查询，可随时暂停和停止。\r\n"
    "\r\n"
    "汇率换算：按在线汇率服务的实时汇率换算各国货币，结果可显示为数字或中文大写金额。\r\n"
    "\r\n"
    "世界时间：显示北京、美国太平洋、英国伦敦和日本东京的当前时间，"
    "并可把电脑的时间校对为其中任一城市的时间。\r\n"
    "\r\n"
    "帮助：显示程序的名称和版本，打开官方网站，检查更新，联系在线客服。";

// A small chat picture: a speech bubble and its caption.
QImage ChatPicture(std::string_view caption) {
  // Drawn at twice the final size and halved at the end, which smooths edges and lettering. The
  // result of 120 by 34 matches the two chat picture boxes in CreatePluginWindow, so change the
  // sizes together.
  QImage image(240, 68, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; clearing it also leaves the corners outside the rounded
  // outline see-through.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor("#2f9be0"), 2));
  p.setBrush(QColor("#eaf5fd"));
  // Inset by 1 because the pen of width 2 reaches 1 pixel beyond the rectangle. The radius of 33
  // is half the height of 66, so the ends are full half circles.
  p.drawRoundedRect(QRectF(1, 1, 238, 66), 33, 33);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#2f9be0"));
  p.drawEllipse(QRectF(18, 14, 48, 36));
  // The bubble's tail. Two of its corners lie inside the ellipse, and with no pen and the same
  // brush both shapes merge into one.
  p.drawPolygon(QPolygonF({QPointF(26, 44), QPointF(22, 58), QPointF(40, 48)}));
  p.setBrush(Qt::white);
  // The dots sit at x 30, 42 and 54, centred on the ellipse's middle at (42, 32).
  for (int dot = 0; dot < 3; ++dot) p.drawEllipse(QPointF(30 + dot * 12, 32), 4, 4);
  p.setPen(QColor("#1d6fa5"));
  QFont font(QStringLiteral("WenQuanYi Micro Hei"));
  font.setPixelSize(26);
  font.setBold(true);
  p.setFont(font);
  // The caption starts at 76, clear of the bubble, whose right edge is at 66.
  p.drawText(QRectF(76, 0, 160, 68), Qt::AlignVCenter | Qt::AlignLeft, platform::ToQString(caption));
  // The painter must let go of the image before the image is read for scaling.
  p.end();
  return image.scaled(120, 34, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QWidget* CreatePluginWindow() {
  // The names in this table are the keys the Require calls below look controls up by, so rename a
  // control in both places. The types asked for there must fit the kinds given here.
  QWidget* window = NewPluginWindow({
      {"窗口EX1", Kind::SkinFrame, {0, 0, 866, 32}},
      {"标签EX累计生成3", Kind::Label, {30, 48, 400, 32}, "帮助/关于", {}, "title"},
      {"图片框EX1", Kind::PictureBox, {30, 96, 96, 96}, {}, {}, "logo"},
      {"标签EX", Kind::Label, {146, 96, 420, 96}, {}, {}, "status"},
      {"超级按钮EX2", Kind::SuperButton, {146, 200, 140, 36}, "访问官方网站"},
      {"按钮3", Kind::Button, {296, 200, 110, 36}, "点击更新", {}, "primary"},
      {"图片框EX5", Kind::PictureBox, {716, 96, 120, 34}},
      {"图片框EX3", Kind::PictureBox, {716, 140, 120, 34}},
      {"编辑框", Kind::MultiLineEdit, {30, 252, 806, 310}, kProductDescription},
  });
  const HelpControls controls = {
      .frame = Require<QWidget>(window, "窗口EX1"),
      .about = Require<QLabel>(window, "标签EX"),
      .visitSite = Require<QAbstractButton>(window, "超级按钮EX2"),
      .update = Require<QAbstractButton>(window, "按钮3"),
      .firstChat = Require<QLabel>(window, "图片框EX5"),
      .secondChat = Require<QLabel>(window, "图片框EX3"),
  };
  // The logo is requested at 96, the side of its square picture box.
  platform::ui::SetPicture(Require<QLabel>(window, "图片框EX1"), ProductLogo(96));
  platform::ui::SetPicture(controls.firstChat, ChatPicture("客服一"));
  platform::ui::SetPicture(controls.secondChat, ChatPicture("客服二"));
  // The description sits in an edit box, which lets users scroll, select and copy it; read-only
  // keeps them from changing it.
  Require<QPlainTextEdit>(window, "编辑框")->setReadOnly(true);
  // Fills the information label, which the table leaves empty, and needs the finished controls
  // above.
  ShowAbout(window, controls);
  ConnectHelpPage(window, controls);
  return window;
}
