/*
 * Paints points, column runs and lines of text into one buffer laid out as a complete 24-bit
 * bitmap file, so taking the picture as a file is a plain copy. Drawing locks the board per call
 * or through a Hold spanning several calls. Changes end in Changed, which calls the listener at
 * once or leaves a flag for the outermost Hold to announce. Text is rendered by Qt, kept per
 * style, and copied in row by row. The widget's listener merges announcements into one pending
 * repaint, and painting works on a copy of the picture.
 */
#include "platform/ui/drawingboard.h"

#include "platform/gbk.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// 9 points at 96 dpi, the size of the system's default board font; digits of the CJK faces
// then advance at most 7 pixels, the step of the barcode digit positions.
constexpr int kBoardFontPixelSize = 12;

// Styles and texts of several characters whose renderings are kept.
constexpr size_t kKeptTextStyles = 8;
constexpr size_t kKeptTexts = 256;
constexpr qint64 kFrameMilliseconds = 16;

// Lowest byte first on any machine: 54 over 4 bytes becomes 36 00 00 00 in hexadecimal. The bytes
// must exist already; nothing is appended.
void PutLittleEndian(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

QString ResolveFontFace(std::string_view gbkFaceName) {
  static std::mutex cacheMutex;
  static std::map<std::string, QString, std::less<>> cache;
  // Boards on different threads share the cache. An answer stays for the life of the process, so a
  // font installed later goes unnoticed for a name already resolved.
  std::lock_guard lock(cacheMutex);
  if (auto found = cache.find(gbkFaceName); found != cache.end()) return found->second;

  const QStringList installed = QFontDatabase::families();
  QString face = ToQString(gbkFaceName);
  if (!installed.contains(face, Qt::CaseInsensitive)) {
    // The first installed name wins, so the order is the preference. With none installed the
    // requested name stays and Qt substitutes a font itself.
    for (const char* fallback : {"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Serif CJK SC",
                                 "Source Han Sans SC", "AR PL UMing CN", "Droid Sans Fallback"}) {
      if (installed.contains(QString::fromLatin1(fallback), Qt::CaseInsensitive)) {
        face = QString::fromLatin1(fallback);
        break;
      }
    }
  }
  cache.emplace(std::string(gbkFaceName), face);
  return face;
}

// Bitmap rows must be a multiple of 4 bytes: width 5 gives (15 + 3) & ~3 = 16. Header fields not
// written here keep the zeros of assign, which for the compression field means uncompressed
// pixels.
DrawingBoard::DrawingBoard(int width, int height)
    : width_(width), height_(height), rowSize_((static_cast<size_t>(width) * 3 + 3) & ~size_t{3}) {
  const size_t pixelSize = rowSize_ * height_;
  bitmap_.assign(kBitmapHeaderSize + pixelSize, '\0');
  bitmap_[0] = 'B';
  bitmap_[1] = 'M';
  PutLittleEndian(bitmap_, 2, static_cast<uint32_t>(bitmap_.size()), 4);
  PutLittleEndian(bitmap_, 10, kBitmapHeaderSize, 4);
  PutLittleEndian(bitmap_, 14, 40, 4);
  PutLittleEndian(bitmap_, 18, static_cast<uint32_t>(width_), 4);
  PutLittleEndian(bitmap_, 22, static_cast<uint32_t>(height_), 4);  // positive: bottom row first
  PutLittleEndian(bitmap_, 26, 1, 2);
  PutLittleEndian(bitmap_, 28, 24, 2);
  PutLittleEndian(bitmap_, 34, static_cast<uint32_t>(pixelSize), 4);
  font_.setPixelSize(kBoardFontPixelSize);
  SetFontName("宋体");
  Clear();
}

// Only this thread ever stores its own id in holder_, so a relaxed read is enough. The empty lock
// returned then releases nothing, leaving the mutex to the Hold.
std::unique_lock<std::mutex> DrawingBoard::Lock() const {
  if (holder_.load(std::memory_order_relaxed) == std::this_thread::get_id()) return {};
  return std::unique_lock(mutex_);
}

// The caller must have the board locked: the depth, the flag and the listener are all guarded by
// it.
void DrawingBoard::Changed() {
  if (holdDepth_ > 0) {
    changedWhileHeld_ = true;
  } else if (listener_) {
    listener_();
  }
}

DrawingBoard::Hold::Hold(DrawingBoard& board) : board_(board) {
  if (board_.holder_.load(std::memory_order_relaxed) == std::this_thread::get_id()) {
    ++board_.holdDepth_;
    return;
  }
  board_.mutex_.lock();
  board_.holder_.store(std::this_thread::get_id(), std::memory_order_relaxed);
  board_.holdDepth_ = 1;
}

DrawingBoard::Hold::~Hold() {
  if (--board_.holdDepth_ > 0) return;
  // The depth is 0 by now, so Changed reaches the listener. holder_ is still set, which lets the
  // listener call the board on this thread without locking the mutex twice.
  if (board_.changedWhileHeld_) {
    board_.changedWhileHeld_ = false;
    board_.Changed();
  }
  board_.holder_.store(std::thread::id(), std::memory_order_relaxed);
  board_.mutex_.unlock();
}

void DrawingBoard::Clear() {
  auto lock = Lock();
  if (width_ > 0 && height_ > 0) {
    // One row (its padding stays 0), then doubling copies of the rows done.
    unsigned char* rows = PixelAt(0, height_ - 1);
    for (int x = 0; x < width_; ++x) WritePixel(rows + 3 * x, backgroundColour_);
    // The bottom row comes first in memory, so copying goes upwards. With 5 rows the copies are 1,
    // 2 and then min(4, 1) = 1 row.
    for (size_t done = 1; done < static_cast<size_t>(height_); done *= 2) {
      std::memcpy(rows + rowSize_ * done, rows, rowSize_ * std::min(done, height_ - done));
    }
  }
  writeX_ = 0;
  writeY_ = 0;
  Changed();
}

void DrawingBoard::DrawPoint(int x, int y, int colour) {
  // The temporary Hold lives to the end of the statement, so it locks, draws, announces and
  // unlocks here. Within an outer Hold the announcement waits for that one.
  Hold(*this).DrawPoint(x, y, colour);
}

void DrawingBoard::DrawColumns(int x, int top, int bottom, std::span<const int> colours) {
  Hold(*this).DrawColumns(x, top, bottom, colours);
}

void DrawingBoard::Hold::DrawColumns(int x, int top, int bottom, std::span<const int> colours) {
  const int left = std::max(x, 0);
  // The sum is taken in 64 bits so that a large x cannot overflow. With x = -2 and 5 colours on a
  // wide board, columns 0 to 2 are painted from colours[2] to colours[4].
  const int right = static_cast<int>(std::min<int64_t>(int64_t{x} + static_cast<int64_t>(colours.size()), board_.width_));
  top = std::max(top, 0);
  bottom = std::min(bottom, board_.height_ - 1);
  if (left >= right || top > bottom) return;
  unsigned char* run = board_.PixelAt(left, top);
  for (int column = left; column < right; ++column) WritePixel(run + 3 * (column - left), colours[column - x]);
  for (int row = top + 1; row <= bottom; ++row) {
    std::memcpy(board_.PixelAt(left, row), run, 3 * static_cast<size_t>(right - left));
  }
  board_.changedWhileHeld_ = true;
}

void DrawingBoard::SetBackgroundColour(int colour) {
  auto lock = Lock();
  backgroundColour_ = colour;
}

void DrawingBoard::SetTextColour(int colour) {
  auto lock = Lock();
  // Setting the same colour again keeps the current style. After a real change the old style stays
  // in textStyles_, to be found again if the colour returns.
  if (textColour_ != colour) currentStyle_ = nullptr;
  textColour_ = colour;
}

void DrawingBoard::SetTextBackgroundColour(int colour) {
  auto lock = Lock();
  if (textBackgroundColour_ != colour) currentStyle_ = nullptr;
  textBackgroundColour_ = colour;
}

void DrawingBoard::SetFontBold(bool bold) {
  auto lock = Lock();
  if (font_.bold() == bold) return;
  font_.setBold(bold);
  currentStyle_ = nullptr;
}

void DrawingBoard::SetFontName(std::string_view gbkFaceName) {
  auto lock = Lock();
  // The requested name is compared and kept, not the resolved face, so FontName returns what was
  // asked for even after a fallback.
  if (faceName_ == gbkFaceName) return;
  faceName_ = std::string(gbkFaceName);
  font_.setFamily(ResolveFontFace(gbkFaceName));
  currentStyle_ = nullptr;
}

std::string DrawingBoard::FontName() const {
  auto lock = Lock();
  return faceName_;
}

bool DrawingBoard::FontBold() const {
  auto lock = Lock();
  return font_.bold();
}

void DrawingBoard::SetWritePosition(int x, int y) {
  auto lock = Lock();
  writeX_ = x;
  writeY_ = y;
}

// Brings the matching style to the front, so the back is the one selected longest ago and goes
// when a ninth is needed. Splicing moves the list node without copying it, and currentStyle_ is
// null whenever a style is dropped.
DrawingBoard::TextStyle& DrawingBoard::CurrentStyle() {
  if (currentStyle_) return *currentStyle_;
  auto same = std::find_if(textStyles_.begin(), textStyles_.end(), [this](const TextStyle& style) {
    return style.font == font_ && style.colour == textColour_ && style.background == textBackgroundColour_;
  });
  if (same != textStyles_.end()) {
    textStyles_.splice(textStyles_.begin(), textStyles_, same);
  } else {
    if (textStyles_.size() >= kKeptTextStyles) textStyles_.pop_back();
    textStyles_.emplace_front();
    textStyles_.front().font = font_;
    textStyles_.front().colour = textColour_;
    textStyles_.front().background = textBackgroundColour_;
  }
  currentStyle_ = &textStyles_.front();
  return *currentStyle_;
}

DrawingBoard::RenderedText DrawingBoard::Render(std::string_view text) const {
  const QString line = ToQString(text);
  const QFontMetrics metrics(font_);
  // At least 1 pixel wide, since a QImage of zero width is null and cannot be painted on.
  QImage image(std::max(1, metrics.horizontalAdvance(line)), metrics.height(), QImage::Format_RGB32);
  image.fill(ToRgb(textBackgroundColour_));
  {
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(QColor(ToRgb(textColour_)));
    painter.drawText(0, metrics.ascent(), line);
  }
  // Pixels are packed without row padding, in the bitmap's byte order, so WriteText can copy whole
  // runs.
  RenderedText rendered{image.width(), image.height(), {}};
  rendered.pixels.reserve(static_cast<size_t>(image.width()) * image.height() * 3);
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      rendered.pixels.insert(rendered.pixels.end(), {static_cast<unsigned char>(qBlue(row[x])),
                                                     static_cast<unsigned char>(qGreen(row[x])),
                                                     static_cast<unsigned char>(qRed(row[x]))});
    }
  }
  return rendered;
}

// The reference points into the cache and holds only while the board stays locked, as a later text
// may clear the map. One-byte texts have fixed slots and are not counted in that limit.
const DrawingBoard::RenderedText& DrawingBoard::TextImage(std::string_view text) {
  TextStyle& style = CurrentStyle();
  if (text.size() == 1) {
    std::optional<RenderedText>& character = style.characters[static_cast<unsigned char>(text[0])];
    if (!character) character = Render(text);
    return *character;
  }
  if (auto found = style.texts.find(text); found != style.texts.end()) return found->second;
  if (style.texts.size() >= kKeptTexts) style.texts.clear();
  return style.texts.emplace(std::string(text), Render(text)).first->second;
}

void DrawingBoard::WriteText(std::string_view gbkText) {
  auto lock = Lock();
  if (gbkText.empty()) return;
  const RenderedText& text = TextImage(gbkText);
  // Clips the text to the board. At writeX_ = -3 a text 10 wide covers columns 0 to 6, and copying
  // starts at its pixel 3. The write position itself does not move.
  const int left = std::max(0, writeX_), right = std::min(width_, writeX_ + text.width);
  const int top = std::max(0, writeY_), bottom = std::min(height_, writeY_ + text.height);
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    const unsigned char* from =
        text.pixels.data() + 3 * (static_cast<size_t>(y - writeY_) * text.width + (left - writeX_));
    std::memcpy(PixelAt(left, y), from, 3 * static_cast<size_t>(right - left));
  }
  Changed();
}

std::string DrawingBoard::PictureBytes() const {
  auto lock = Lock();
  return bitmap_;
}

QImage DrawingBoard::Picture() const {
  auto lock = Lock();
  QImage picture(width_, height_, QImage::Format_RGB32);
  for (int y = 0; y < height_; ++y) {
    const unsigned char* from = PixelAt(0, y);
    QRgb* to = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < width_; ++x, from += 3) to[x] = qRgb(from[2], from[1], from[0]);
  }
  return picture;
}

void DrawingBoard::SetChangeListener(std::function<void()> listener) {
  auto lock = Lock();
  listener_ = std::move(listener);
}

DrawingBoardWidget::DrawingBoardWidget(int width, int height, QWidget* parent)
    : QWidget(parent), board_(width, height) {
  setFixedSize(width, height);
  board_.SetChangeListener([this] {
    // Runs on the drawing thread. Only the first change since the last repaint posts a call; later
    // ones find the flag set and return.
    if (repaintPending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] { RepaintWithinAFrame(); }, Qt::QueuedConnection);
  });
}

// The listener captures this widget, so it must be gone before the members and the base are
// destroyed.
DrawingBoardWidget::~DrawingBoardWidget() { board_.SetChangeListener(nullptr); }

void DrawingBoardWidget::RepaintWithinAFrame() {
  // If the last repaint was 5 ms ago, this waits 11 ms more. The pending flag stays set meanwhile,
  // so no further calls are posted.
  const qint64 wait = sinceRepaint_.isValid() ? kFrameMilliseconds - sinceRepaint_.elapsed() : 0;
  if (wait > 0) {
    QTimer::singleShot(wait, this, [this] { RepaintWithinAFrame(); });
    return;
  }
  // Changes from now on ask for the next frame.
  repaintPending_ = false;
  sinceRepaint_.start();
  update();
}

void DrawingBoardWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, board_.Picture());
}

}  // namespace platform
