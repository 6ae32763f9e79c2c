#pragma once
// The skin window frame: the window's own title bar. Dragging it moves the window; its
// minimise and close buttons report codes 1 and 2 through buttonClicked. It does not act on
// the codes itself: the window's handler decides (MainWindow asks before it closes). A frame
// that nobody listens to (a tool's title bar) shows no buttons, as they would do nothing.
#include <QWidget>

#include <string>
#include <string_view>

class QLabel;
class QToolButton;

namespace platform::ui {

class SkinFrame : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinimiseCode = 1;
  static constexpr int kCloseCode = 2;

  explicit SkinFrame(QWidget* parent = nullptr);
  void SetTitle(std::string_view gbkTitle);
  std::string Title() const;
  // Room left of the title (for a logo placed over the frame).
  void SetTitleIndent(int pixels);

 signals:
  void buttonClicked(int code);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void connectNotify(const QMetaMethod& signal) override;
  void disconnectNotify(const QMetaMethod& signal) override;

 private:
  void ShowButtonsWhenHeard();

  QLabel* title_;
  QToolButton* minimise_;
  QToolButton* close_;
  QPoint dragOffset_;
  int titleIndent_ = 14;
};

}  // namespace platform::ui
