#pragma once
// The drawing board: a picture of fixed size that routines paint point by point and write text
// on, and a widget that shows it. Any thread may draw; the widget repaints on the window thread.
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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
  // Paints columns x ... x + n - 1 (n = colours.size()) from row top to row bottom, column i in
  // colours[i]: one run of pixels per row. Pixels outside the board are ignored.
  void DrawColumns(int x, int top, int bottom, std::span<const int> colours);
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

    // DrawPoint and DrawColumns of the held board, without taking the lock again.
    void DrawPoint(int x, int y, int colour) {
      if (x < 0 || y < 0 || x >= board_.width_ || y >= board_.height_) return;
      WritePixel(board_.PixelAt(x, y), colour);
      board_.changedWhileHeld_ = true;
    }
    void DrawColumns(int x, int top, int bottom, std::span<const int> colours);

   private:
    DrawingBoard& board_;
  };

 private:
  // A text as rendered in one style: rows of blue-green-red pixels, top row first.
  struct RenderedText {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
  };
  // The rendered texts of one font and colour pair; the digits repeat on every symbol.
  struct TextStyle {
    QFont font;
    int colour = 0;
    int background = 0;
    std::array<std::optional<RenderedText>, 256> characters;  // one-byte texts
    std::map<std::string, RenderedText, std::less<>> texts;
  };

  // Locks the board unless this thread holds it already.
  std::unique_lock<std::mutex> Lock() const;
  void Changed();
  unsigned char* PixelAt(int x, int y) {
    return reinterpret_cast<unsigned char*>(bitmap_.data()) + kBitmapHeaderSize +
           rowSize_ * static_cast<size_t>(height_ - 1 - y) + 3 * static_cast<size_t>(x);
  }
  const unsigned char* PixelAt(int x, int y) const { return const_cast<DrawingBoard*>(this)->PixelAt(x, y); }
  // A bitmap pixel, blue-green-red, of a 0xBBGGRR colour.
  static void WritePixel(unsigned char* pixel, int colour) {
    pixel[0] = static_cast<unsigned char>(colour >> 16);
    pixel[1] = static_cast<unsigned char>(colour >> 8);
    pixel[2] = static_cast<unsigned char>(colour);
  }
  TextStyle& CurrentStyle();
  RenderedText Render(std::string_view text) const;
  const RenderedText& TextImage(std::string_view text);

  static constexpr size_t kBitmapHeaderSize = 14 + 40;
  const int width_;
  const int height_;
  const size_t rowSize_;  // bytes per bitmap row, padded to 4
  mutable std::mutex mutex_;
  std::atomic<std::thread::id> holder_{};
  int holdDepth_ = 0;
  bool changedWhileHeld_ = false;
  // The picture kept as the bitmap file it is taken as: headers, then the rows bottom-up.
  std::string bitmap_;
  int backgroundColour_ = kColourWhite;
  int textColour_ = kColourBlack;
  int textBackgroundColour_ = kColourWhite;
  std::string faceName_;
  QFont font_;
  int writeX_ = 0;
  int writeY_ = 0;
  std::function<void()> listener_;
  std::list<TextStyle> textStyles_;  // the latest first
  TextStyle* currentStyle_ = nullptr;  // none after a font or colour change
};

// The board control: owns a drawing board and shows it; repaints are posted to the window
// thread and merged, at most one a frame: a batch drawing thousands of pictures a second
// shows the latest one each frame.
class DrawingBoardWidget : public QWidget {
  Q_OBJECT
 public:
  DrawingBoardWidget(int width, int height, QWidget* parent = nullptr);
  ~DrawingBoardWidget() override;
  DrawingBoard& board() { return board_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void RepaintWithinAFrame();

  DrawingBoard board_;
  std::atomic<bool> repaintPending_{false};
  QElapsedTimer sinceRepaint_;
};

// The installed face used for a requested face name.
QString ResolveFontFace(std::string_view gbkFaceName);

}  // namespace platform
