/*
 * Draws the logo in a fixed 72-unit space on a transparent square of twice the requested side,
 * then scales it down smoothly.
 */
#include "platform/ui/logo.h"

#include <QPainter>
#include <QPainterPath>

QImage ProductLogo(int side) {
  constexpr qreal kDesignSide = 72;  // the drawing's own units
  const int drawn = side * 2;
  QImage image(drawn, drawn, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // kDesignSide is a qreal, so the division keeps its fraction: side 16 gives 32 / 72 = 0.44, not
  // 0.
  p.scale(drawn / kDesignSide, drawn / kDesignSide);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor("#ff9900"));
  p.drawRoundedRect(QRectF(0, 0, kDesignSide, kDesignSide), 16, 16);
  QPainterPath lark;
  lark.moveTo(14, 44);
  lark.cubicTo(26, 22, 44, 18, 60, 20);
  lark.cubicTo(48, 28, 40, 38, 36, 52);
  lark.cubicTo(30, 44, 22, 42, 14, 44);
  p.setBrush(Qt::white);
  p.drawPath(lark);
  p.end();
  return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
