/*
 * Lays out a caption strip from a title label and two tool buttons, and turns left-button drags on
 * it into moves of the enclosing window. A click on either button is passed on as buttonClicked
 * with that button's code. Connecting to or disconnecting from that signal also decides whether
 * the buttons show, so an owner makes them appear just by attaching a handler. Child positions are
 * computed in resizeEvent alone, from the frame's size and the title indent.
 */
#include "platform/ui/skinframe.h"

#include "platform/gbk.h"

#include <QLabel>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QToolButton>

namespace platform::ui {

SkinFrame::SkinFrame(QWidget* parent)
    : QWidget(parent), title_(new QLabel(this)), minimise_(new QToolButton(this)),
      close_(new QToolButton(this)) {
  setProperty("kind", "SkinFrame");
  setAttribute(Qt::WA_StyledBackground);
  title_->setProperty("role", "skinTitle");
  title_->setTextFormat(Qt::PlainText);
  minimise_->setProperty("role", "skinMinimise");
  close_->setProperty("role", "skinClose");
  minimise_->setText(QString::fromUtf8(u8"\u2013"));
  close_->setText(QString::fromUtf8(u8"\u2715"));
  for (QToolButton* button : {minimise_, close_}) {
    // Without focus, a click on the frame leaves the keyboard with the control that had it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
  }
  connect(minimise_, &QToolButton::clicked, this, [this] { emit buttonClicked(kMinimiseCode); });
  connect(close_, &QToolButton::clicked, this, [this] { emit buttonClicked(kCloseCode); });
  // Nothing can be connected during construction, so this hides both buttons until the first
  // receiver arrives.
  ShowButtonsWhenHeard();
}

void SkinFrame::connectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&SkinFrame::buttonClicked)) ShowButtonsWhenHeard();
}

void SkinFrame::disconnectNotify(const QMetaMethod& signal) {
  if (signal == QMetaMethod::fromSignal(&SkinFrame::buttonClicked)) ShowButtonsWhenHeard();
}

void SkinFrame::ShowButtonsWhenHeard() {
  const bool heard = isSignalConnected(QMetaMethod::fromSignal(&SkinFrame::buttonClicked));
  minimise_->setVisible(heard);
  close_->setVisible(heard);
}

void SkinFrame::SetTitleIndent(int pixels) {
  titleIndent_ = pixels;
  // Lays the title out again at once; the null event is fine because resizeEvent ignores its
  // argument.
  resizeEvent(nullptr);
}

void SkinFrame::SetTitle(std::string_view gbkTitle) { title_->setText(ToQString(gbkTitle)); }

std::string SkinFrame::Title() const { return FromQString(title_->text()); }

void SkinFrame::mousePressEvent(QMouseEvent* event) {
  // Keeps the cursor's distance from the window's corner. Pressed at (500, 310) with the corner at
  // (400, 300) it is (100, 10), so a move to (520, 330) puts the corner at (420, 320).
  if (event->button() == Qt::LeftButton)
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void SkinFrame::mouseMoveEvent(QMouseEvent* event) {
  if ((event->buttons() & Qt::LeftButton) && window()->isWindow())
    window()->move(event->globalPosition().toPoint() - dragOffset_);
}

// At width 866 and indent 14, close starts at 826, minimise at 786, and the title gets the 772
// pixels from 14 to 786. The buttons' room stays reserved while they are hidden.
void SkinFrame::resizeEvent(QResizeEvent*) {
  const int buttonHeight = qMin(height(), 30);
  const int buttonWidth = 40;
  close_->setGeometry(width() - buttonWidth, 0, buttonWidth, buttonHeight);
  minimise_->setGeometry(width() - 2 * buttonWidth, 0, buttonWidth, buttonHeight);
  title_->setGeometry(titleIndent_, 0, width() - 2 * buttonWidth - titleIndent_, height());
}

}  // namespace platform::ui
