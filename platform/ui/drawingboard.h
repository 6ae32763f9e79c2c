#pragma once
// The drawing board: a picture of fixed size that routines paint point by point and write text
// on, and a widget that shows it. Any thread may draw; the widget repaints on the window thread.
#include <QFont>
#include <QImage>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace platform {

// Colours are 0x00BBGGRR, as the system's colour values.
constexpr int kColourBlack = 0x000000;
constexpr int kColourWhite = 0xFFFFFF;

// The picture's pixel value of a colour.
inline QRgb ToRgb(int colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

class DrawingBoard {
 public:
  DrawingBoard(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Fills the board with its background colour and moves the write position to (0, 0).
  void Clear();
  // Points outside the board are ignored.
  void DrawPoint(int x, int y, int colour);
  void SetBackgroundColour(int colour);
  void SetTextColour(int colour);
  void SetTextBackgroundColour(int colour);
  void SetFontBold(bool bold);
  // A face the machine lacks ("宋体" on Linux) falls back to an installed CJK face.
  void SetFontName(std::string_view gbkFaceName);
  std::string FontName() const;
  bool FontBold() const;
  void SetWritePosition(int x, int y);
  // Writes one line at the write position, text colour on the text background colour.
  void WriteText(std::string_view gbkText);

  // The whole board as the bytes of a 24-bit Windows bitmap file.
  std::string PictureBytes() const;
  QImage Picture() const;

  // Called on the drawing thread, with the board held, whenever the picture changed (once per
  // Hold); after SetChangeListener returns the previous listener is no longer running.
  void SetChangeListener(std::function<void()> listener);

  // Keeps the board for one thread over a run of operations, so others never see half a
  // drawing and the change is announced once, at the end.
  class Hold {
   public:
    explicit Hold(DrawingBoard& board);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    // DrawPoint of the held board, without taking the lock again: the symbol routines paint
    // thousands of points per picture.
    void DrawPoint(int x, int y, int colour) {
      if (x < 0 || y < 0 || x >= board_.width_ || y >= board_.height_) return;
      board_.pixels_[static_cast<size_t>(y) * board_.width_ + x] = ToRgb(colour);
      board_.changedWhileHeld_ = true;
    }

   private:
    DrawingBoard& board_;
  };

 private:
  // Locks the board unless this thread holds it already.
  std::unique_lock<std::mutex> Lock() const;
  void Changed();
  const QImage& TextImage(std::string_view text);

  const int width_;
  const int height_;
  mutable std::mutex mutex_;
  std::atomic<std::thread::id> holder_{};
  int holdDepth_ = 0;
  bool changedWhileHeld_ = false;
  QImage image_;
  QRgb* pixels_ = nullptr;  // image_'s own buffer; image_ is never shared
  int backgroundColour_ = kColourWhite;
  int textColour_ = kColourBlack;
  int textBackgroundColour_ = kColourWhite;
  std::string faceName_;
  QFont font_;
  int writeX_ = 0;
  int writeY_ = 0;
  std::function<void()> listener_;
  // Rendered texts for the current font and colours; digits repeat on every symbol.
  std::map<std::string, QImage, std::less<>> textCache_;
};

// The board control: owns a drawing board and shows it; repaints are posted to the window
// thread and merged.
class DrawingBoardWidget : public QWidget {
  Q_OBJECT
 public:
  DrawingBoardWidget(int width, int height, QWidget* parent = nullptr);
  ~DrawingBoardWidget() override;
  DrawingBoard& board() { return board_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  DrawingBoard board_;
  std::atomic<bool> repaintPending_{false};
};

// The installed face used for a requested face name.
QString ResolveFontFace(std::string_view gbkFaceName);

}  // namespace platform
