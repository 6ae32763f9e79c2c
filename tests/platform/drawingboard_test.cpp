#include "platform/ui/drawingboard.h"

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>

namespace {

uint32_t LittleEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

TEST(DrawingBoard, PictureIsA24BitBitmapFile) {
  platform::DrawingBoard board(5, 3);  // rows of 15 bytes padded to 16
  board.DrawPoint(0, 0, 0x0000FF);     // top-left red
  board.DrawPoint(4, 2, 0xFF0000);     // bottom-right blue
  board.DrawPoint(-1, 0, 0);           // outside: ignored
  board.DrawPoint(5, 3, 0);
  const std::string bytes = board.PictureBytes();
  ASSERT_EQ(bytes.size(), 54u + 16 * 3);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  EXPECT_EQ(LittleEndian(bytes, 2, 4), bytes.size());
  EXPECT_EQ(LittleEndian(bytes, 10, 4), 54u);
  EXPECT_EQ(LittleEndian(bytes, 14, 4), 40u);
  EXPECT_EQ(LittleEndian(bytes, 18, 4), 5u);
  EXPECT_EQ(LittleEndian(bytes, 22, 4), 3u);
  EXPECT_EQ(LittleEndian(bytes, 28, 2), 24u);
  // Bottom row first, blue-green-red per pixel.
  EXPECT_EQ(bytes.substr(54 + 12, 3), std::string("\xFF\x00\x00", 3));
  EXPECT_EQ(bytes.substr(54 + 32, 3), std::string("\x00\x00\xFF", 3));
  EXPECT_EQ(bytes.substr(54 + 3, 3), "\xFF\xFF\xFF");

  const QImage decoded = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  ASSERT_FALSE(decoded.isNull());
  EXPECT_EQ(decoded.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(decoded.pixel(4, 2), qRgb(0, 0, 255));
  EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), board.Picture());
}

TEST(DrawingBoard, ColumnsPaintWhatTheirPointsWouldAndClipAtEveryEdge) {
  const int colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x000000, 0x123456};
  const struct {
    int x, top, bottom, count;
  } cases[] = {{1, 1, 3, 5}, {-2, -3, 2, 5}, {4, 2, 9, 5}, {-7, 0, 5, 5}, {7, 0, 5, 5},
               {0, 3, 2, 5}, {2, 0, 0, 1}, {0, -9, -1, 5}, {0, 6, 9, 5}, {3, 0, 5, 0}};
  for (const auto& c : cases) {
    platform::DrawingBoard columns(7, 6), points(7, 6);
    columns.DrawColumns(c.x, c.top, c.bottom, std::span(colours, c.count));
    for (int i = 0; i < c.count; ++i) {
      for (int y = c.top; y <= c.bottom; ++y) points.DrawPoint(c.x + i, y, colours[i]);
    }
    EXPECT_EQ(columns.PictureBytes(), points.PictureBytes()) << c.x << " " << c.top << " " << c.bottom;
  }
}

TEST(DrawingBoard, ClearFillsTheBackgroundAndTextGoesToTheWritePosition) {
  platform::DrawingBoard board(60, 30);
  board.SetBackgroundColour(0x00FF00);
  board.Clear();
  EXPECT_EQ(board.Picture().pixel(59, 29), qRgb(0, 255, 0));
  board.SetTextColour(0x0000FF);
  board.SetTextBackgroundColour(0xFF0000);
  board.SetWritePosition(10, 5);
  board.WriteText("8");
  const QImage picture = board.Picture();
  EXPECT_EQ(picture.pixel(10, 5), qRgb(0, 0, 255));  // the line's background starts here
  EXPECT_EQ(picture.pixel(9, 5), qRgb(0, 255, 0));
  EXPECT_EQ(picture.pixel(10, 4), qRgb(0, 255, 0));
  bool red = false;
  for (int y = 5; y < 30; ++y)
    for (int x = 10; x < 20; ++x) red = red || (qRed(picture.pixel(x, y)) > 200 && qBlue(picture.pixel(x, y)) < 60);
  EXPECT_TRUE(red);
  board.SetWritePosition(58, 28);  // clipped at the edges
  board.WriteText("中文");
  board.SetWritePosition(-50, -50);
  board.WriteText("8");
}

TEST(DrawingBoard, MissingFacesFallBackToAnInstalledCjkFace) {
  const QString face = platform::ResolveFontFace("宋体");
  EXPECT_TRUE(QFontDatabase::families().contains(face)) << face.toStdString();
  EXPECT_TRUE(QFontDatabase::writingSystems(face).contains(QFontDatabase::SimplifiedChinese))
      << face.toStdString();
  platform::DrawingBoard board(10, 10);
  board.SetFontName("宋体");
  EXPECT_EQ(board.FontName(), "宋体");  // the name as set, whatever face shows it
}

TEST(DrawingBoard, AHoldKeepsOtherThreadsOutAndAnnouncesOnce) {
  platform::DrawingBoard board(20, 20);
  int changes = 0;
  board.SetChangeListener([&] { ++changes; });
  std::optional<platform::DrawingBoard::Hold> hold;
  hold.emplace(board);
  board.Clear();
  for (int x = 0; x < 20; ++x) hold->DrawPoint(x, 3, 0);
  board.DrawPoint(0, 0, 0);
  std::thread other([&] { board.DrawPoint(1, 1, 0x0000FF); });  // waits for the hold
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(board.Picture().pixel(1, 1), qRgb(255, 255, 255));
  EXPECT_EQ(changes, 0);
  hold.reset();
  other.join();
  EXPECT_EQ(board.Picture().pixel(1, 1), qRgb(255, 0, 0));
  EXPECT_EQ(board.Picture().pixel(7, 3), qRgb(0, 0, 0));
  EXPECT_EQ(changes, 2);  // one for the whole hold, one for the other thread's point
}
