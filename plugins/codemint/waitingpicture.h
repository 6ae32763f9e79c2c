#pragma once
// The animated waiting picture shown while a run is busy: a ring of dots that turns while the
// picture is visible.
#include <QTimer>
#include <QWidget>

class WaitingPicture : public QWidget {
 public:
  explicit WaitingPicture(QWidget* parent = nullptr);
  int Frame() const { return frame_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  static constexpr int kDots = 12;
  QTimer turn_;
  int frame_ = 0;
};
