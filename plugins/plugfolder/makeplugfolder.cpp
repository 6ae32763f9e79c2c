// Build tool: writes the shipped plug-in registry (the UTF-8 source turned into GBK with CR LF
// line ends), draws the tool-list icons into <plug folder>/ico and the main program's own icon.
//   tl_make_plug_folder <setup.ini source> <plug folder> <program icon>
#include "platform/gbk.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

constexpr int kSize = 64;

using Pictogram = std::function<void(QPainter&)>;

QPen WhitePen(qreal width) { return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

void Barcode(QPainter& p, QRectF area) {
  const int widths[] = {2, 1, 3, 1, 1, 2, 1, 3, 2, 1, 1, 2};
  qreal x = area.left();
  bool bar = true;
  for (int w : widths) {
    if (x >= area.right()) break;
    if (bar) p.fillRect(QRectF(x, area.top(), w * 1.6, area.height()), Qt::white);
    x += w * 1.6 + (bar ? 0 : 0.8);
    bar = !bar;
  }
}

void Magnifier(QPainter& p, QPointF centre, qreal radius) {
  p.setPen(WhitePen(4.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(centre, radius, radius);
  const qreal d = radius * 0.72;
  p.drawLine(centre + QPointF(d, d), centre + QPointF(d + radius * 0.8, d + radius * 0.8));
}

void Draw(const QString& file, QColor top, QColor bottom, const Pictogram& pictogram) {
  QImage image(kSize, kSize, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(0, 0, 0, kSize);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  p.setPen(Qt::NoPen);
  p.setBrush(gradient);
  p.drawRoundedRect(QRectF(2, 2, kSize - 4, kSize - 4), 14, 14);
  pictogram(p);
  p.end();
  image.save(file, "PNG");
}

void DrawIcons(const QString& folder) {
  QDir().mkpath(folder);
  auto path = [&](const char* name) { return folder + "/" + name + ".png"; };

  Draw(path("home"), QColor("#ffae33"), QColor("#f08400"), [](QPainter& p) {
    QPainterPath house;
    house.moveTo(32, 14);
    house.lineTo(50, 30);
    house.lineTo(45, 30);
    house.lineTo(45, 49);
    house.lineTo(19, 49);
    house.lineTo(19, 30);
    house.lineTo(14, 30);
    house.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(house);
    p.fillRect(QRectF(28, 36, 8, 13), QColor("#f59400"));
  });
  Draw(path("2TermHarvest"), QColor("#4a90e2"), QColor("#2f6fc4"), [](QPainter& p) {
    p.setPen(WhitePen(4));
    p.drawLine(QPointF(14, 18), QPointF(36, 18));
    p.drawLine(QPointF(14, 28), QPointF(28, 28));
    p.drawLine(QPointF(14, 38), QPointF(24, 38));
    Magnifier(p, QPointF(37, 36), 9);
  });
  Draw(path("1CodeMint"), QColor("#3cc08a"), QColor("#239a68"), [](QPainter& p) {
    Barcode(p, QRectF(14, 16, 28, 32));
    p.setPen(WhitePen(4));
    p.drawLine(QPointF(47, 34), QPointF(47, 50));
    p.drawLine(QPointF(39, 42), QPointF(55, 42));
  });
  Draw(path("9zAssist"), QColor("#26b5c9"), QColor("#1690a3"), [](QPainter& p) {
    p.setPen(WhitePen(4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 18, 18);
    QFont font("DejaVu Sans", 22, QFont::Bold);
    p.setFont(font);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, "?");
  });
  Draw(path("2aLabelSmith"), QColor("#9b6cf0"), QColor("#7647d4"), [](QPainter& p) {
    Barcode(p, QRectF(13, 14, 26, 30));
    QPainterPath pencil;
    pencil.moveTo(52, 26);
    pencil.lineTo(57, 31);
    pencil.lineTo(38, 50);
    pencil.lineTo(31, 52);
    pencil.lineTo(33, 45);
    pencil.closeSubpath();
    p.setPen(QPen(QColor("#7647d4"), 2));
    p.setBrush(Qt::white);
    p.drawPath(pencil);
  });
  Draw(path("3Lingo"), QColor("#5c6bd6"), QColor("#3e4bb3"), [](QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(11, 13, 42, 30), 8, 8);
    bubble.moveTo(20, 42);
    bubble.lineTo(18, 52);
    bubble.lineTo(30, 42);
    p.setBrush(Qt::white);
    p.drawPath(bubble.simplified());
    p.setPen(QColor("#3e4bb3"));
    QFont font("DejaVu Sans", 14, QFont::Bold);
    p.setFont(font);
    p.drawText(QRectF(11, 13, 42, 30), Qt::AlignCenter, "A/a");
  });
  Draw(path("2bCodeProbe"), QColor("#f2655a"), QColor("#d4453b"), [](QPainter& p) {
    Barcode(p, QRectF(12, 13, 26, 28));
    Magnifier(p, QPointF(38, 38), 9);
  });
  Draw(path("4RateDesk"), QColor("#f4c542"), QColor("#dba317"), [](QPainter& p) {
    p.setPen(WhitePen(4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 19, 19);
    p.setFont(QFont("DejaVu Sans", 20, QFont::Bold));
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, "$");
  });
  Draw(path("5ZoneClock"), QColor("#34a5e8"), QColor("#1c7fc2"), [](QPainter& p) {
    p.setPen(WhitePen(4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 19, 19);
    p.drawLine(QPointF(32, 32), QPointF(32, 20));
    p.drawLine(QPointF(32, 32), QPointF(41, 37));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 32), 2.5, 2.5);
  });
}

// The main program's icon, which its desktop shortcut shows: a toolbox.
void DrawProgramIcon(const QString& file) {
  Draw(file, QColor("#ff9f2e"), QColor("#e86f00"), [](QPainter& p) {
    p.setPen(WhitePen(4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(25, 15, 14, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 24, 44, 26), 4, 4);
    p.fillRect(QRectF(10, 33, 44, 3), QColor("#e86f00"));
    p.fillRect(QRectF(28, 30, 8, 9), QColor("#e86f00"));
  });
}

bool WriteRegistry(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return false;
  QByteArray text = in.readAll();
  text.replace("\r\n", "\n");
  text.replace("\n", "\r\n");
  const std::string gbk = platform::Utf8ToGbk(std::string(text.constData(), text.size()));
  QFile out(target);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return out.write(gbk.data(), static_cast<qint64>(gbk.size())) == static_cast<qint64>(gbk.size());
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) return 2;
  const QString plugFolder = QString::fromLocal8Bit(argv[2]);
  QDir().mkpath(plugFolder);
  if (!WriteRegistry(QString::fromLocal8Bit(argv[1]), plugFolder + "/setup.ini")) return 1;
  DrawIcons(plugFolder + "/ico");
  DrawProgramIcon(QString::fromLocal8Bit(argv[3]));
  return 0;
}
