#include "platform/ui/drawingboard.h"

#include "platform/gbk.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// 9 points at 96 dpi, the size of the system's default board font; digits of the CJK faces
// then advance at most 7 pixels, the step of the barcode digit positions.
constexpr int kBoardFontPixelSize = 12;

void PutLittleEndian(std::string& bytes, size_t at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

QString ResolveFontFace(std::string_view gbkFaceName) {
  static std::mutex cacheMutex;
  static std::map<std::string, QString, std::less<>> cache;
  std::lock_guard lock(cacheMutex);
  if (auto found = cache.find(gbkFaceName); found != cache.end()) return found->second;

  const QStringList installed = QFontDatabase::families();
  QString face = ToQString(gbkFaceName);
  if (!installed.contains(face, Qt::CaseInsensitive)) {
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

DrawingBoard::DrawingBoard(int width, int height)
    : width_(width), height_(height), image_(width, height, QImage::Format_RGB32) {
  pixels_ = reinterpret_cast<QRgb*>(image_.bits());
  font_.setPixelSize(kBoardFontPixelSize);
  SetFontName("宋体");
  image_.fill(ToRgb(backgroundColour_));
}

std::unique_lock<std::mutex> DrawingBoard::Lock() const {
  if (holder_.load(std::memory_order_relaxed) == std::this_thread::get_id()) return {};
  return std::unique_lock(mutex_);
}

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
  if (board_.changedWhileHeld_) {
    board_.changedWhileHeld_ = false;
    board_.Changed();
  }
  board_.holder_.store(std::thread::id(), std::memory_order_relaxed);
  board_.mutex_.unlock();
}

void DrawingBoard::Clear() {
  auto lock = Lock();
  std::fill(pixels_, pixels_ + static_cast<size_t>(width_) * height_, ToRgb(backgroundColour_));
  writeX_ = 0;
  writeY_ = 0;
  Changed();
}

void DrawingBoard::DrawPoint(int x, int y, int colour) {
  Hold(*this).DrawPoint(x, y, colour);
}

void DrawingBoard::SetBackgroundColour(int colour) {
  auto lock = Lock();
  backgroundColour_ = colour;
}

void DrawingBoard::SetTextColour(int colour) {
  auto lock = Lock();
  if (textColour_ != colour) textCache_.clear();
  textColour_ = colour;
}

void DrawingBoard::SetTextBackgroundColour(int colour) {
  auto lock = Lock();
  if (textBackgroundColour_ != colour) textCache_.clear();
  textBackgroundColour_ = colour;
}

void DrawingBoard::SetFontBold(bool bold) {
  auto lock = Lock();
  if (font_.bold() == bold) return;
  font_.setBold(bold);
  textCache_.clear();
}

void DrawingBoard::SetFontName(std::string_view gbkFaceName) {
  auto lock = Lock();
  if (faceName_ == gbkFaceName) return;
  faceName_ = std::string(gbkFaceName);
  font_.setFamily(ResolveFontFace(gbkFaceName));
  textCache_.clear();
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

const QImage& DrawingBoard::TextImage(std::string_view text) {
  if (auto found = textCache_.find(text); found != textCache_.end()) return found->second;
  if (textCache_.size() > 256) textCache_.clear();
  const QString line = ToQString(text);
  const QFontMetrics metrics(font_);
  QImage rendered(std::max(1, metrics.horizontalAdvance(line)), metrics.height(), QImage::Format_RGB32);
  rendered.fill(ToRgb(textBackgroundColour_));
  {
    QPainter painter(&rendered);
    painter.setFont(font_);
    painter.setPen(QColor(ToRgb(textColour_)));
    painter.drawText(0, metrics.ascent(), line);
  }
  return textCache_.emplace(std::string(text), std::move(rendered)).first->second;
}

void DrawingBoard::WriteText(std::string_view gbkText) {
  auto lock = Lock();
  if (gbkText.empty()) return;
  const QImage& text = TextImage(gbkText);
  const int left = std::max(0, writeX_), right = std::min(width_, writeX_ + text.width());
  const int top = std::max(0, writeY_), bottom = std::min(height_, writeY_ + text.height());
  if (left >= right || top >= bottom) return;
  for (int y = top; y < bottom; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(text.constScanLine(y - writeY_)) + (left - writeX_);
    std::memcpy(pixels_ + static_cast<size_t>(y) * width_ + left, from, sizeof(QRgb) * (right - left));
  }
  Changed();
}

std::string DrawingBoard::PictureBytes() const {
  auto lock = Lock();
  constexpr size_t kHeaderSize = 14 + 40;
  const size_t rowSize = (static_cast<size_t>(width_) * 3 + 3) & ~size_t{3};
  const size_t pixelSize = rowSize * height_;
  std::string bytes(kHeaderSize + pixelSize, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutLittleEndian(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
  PutLittleEndian(bytes, 10, kHeaderSize, 4);
  PutLittleEndian(bytes, 14, 40, 4);
  PutLittleEndian(bytes, 18, static_cast<uint32_t>(width_), 4);
  PutLittleEndian(bytes, 22, static_cast<uint32_t>(height_), 4);  // positive: bottom row first
  PutLittleEndian(bytes, 26, 1, 2);
  PutLittleEndian(bytes, 28, 24, 2);
  PutLittleEndian(bytes, 34, static_cast<uint32_t>(pixelSize), 4);
  for (int y = 0; y < height_; ++y) {
    const QRgb* row = pixels_ + static_cast<size_t>(height_ - 1 - y) * width_;
    char* out = bytes.data() + kHeaderSize + rowSize * y;
    for (int x = 0; x < width_; ++x) {
      *out++ = static_cast<char>(qBlue(row[x]));
      *out++ = static_cast<char>(qGreen(row[x]));
      *out++ = static_cast<char>(qRed(row[x]));
    }
  }
  return bytes;
}

QImage DrawingBoard::Picture() const {
  auto lock = Lock();
  return image_.copy();
}

void DrawingBoard::SetChangeListener(std::function<void()> listener) {
  auto lock = Lock();
  listener_ = std::move(listener);
}

DrawingBoardWidget::DrawingBoardWidget(int width, int height, QWidget* parent)
    : QWidget(parent), board_(width, height) {
  setFixedSize(width, height);
  board_.SetChangeListener([this] {
    if (repaintPending_.exchange(true)) return;
    QMetaObject::invokeMethod(this, [this] {
      repaintPending_ = false;
      update();
    }, Qt::QueuedConnection);
  });
}

DrawingBoardWidget::~DrawingBoardWidget() { board_.SetChangeListener(nullptr); }

void DrawingBoardWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, board_.Picture());
}

}  // namespace platform
