#include "plugins/codemint/waitingpicture.h"

#include <QPainter>

#include <algorithm>

WaitingPicture::WaitingPicture(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  turn_.setInterval(80);
  connect(&turn_, &QTimer::timeout, this, [this] {
    frame_ = (frame_ + 1) % kDots;
    update();
  });
}

void WaitingPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = std::min(width(), height());
  const qreal dot = side / 8;
  painter.translate(width() / 2.0, height() / 2.0);
  painter.setPen(Qt::NoPen);
  for (int i = 0; i < kDots; ++i) {
    // The dot of the current frame is the darkest; the ones behind it fade out.
    const int age = (frame_ - i + kDots) % kDots;
    painter.setBrush(QColor(255, 153, 0, 255 - age * 200 / kDots));
    painter.save();
    painter.rotate(360.0 * i / kDots);
    painter.drawEllipse(QPointF(0, -(side / 2 - dot)), dot, dot);
    painter.restore();
  }
}

void WaitingPicture::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  turn_.start();
}

void WaitingPicture::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  turn_.stop();
}
