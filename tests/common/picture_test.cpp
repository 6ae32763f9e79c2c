#include "common/picture.h"

#include "platform/files.h"
#include "platform/messagebox.h"
#include "tests/support/program_folder.h"

#include <QBuffer>
#include <QColor>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

ByteSet Encoded(const QImage& image, const char* format) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return ByteSet(data.constData(), static_cast<size_t>(data.size()));
}

QImage TestImage() {
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(QColor(255, 0, 0));
  image.setPixelColor(3, 2, QColor(0, 0, 255));
  return image;
}

void PutBigEndian(ByteSet& bytes, size_t at, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// The test picture with a header that claims width x height.
ByteSet ClaimingSize(const char* format, std::uint32_t width, std::uint32_t height) {
  ByteSet bytes = Encoded(TestImage(), format);
  if (std::string_view(format) == "PNG") {  // IHDR is the first chunk; its CRC follows its data
    PutBigEndian(bytes, 16, width, 4);
    PutBigEndian(bytes, 20, height, 4);
    PutBigEndian(bytes, 29, crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17), 4);
  } else {  // JPEG: height and width follow the frame marker's length and precision
    const size_t frame = bytes.find("\xFF\xC0");
    PutBigEndian(bytes, frame + 5, height, 2);
    PutBigEndian(bytes, frame + 7, width, 2);
  }
  return bytes;
}

TEST(DecodePicture, PngJpegAndOthers) {
  const QImage png = DecodePicture(Encoded(TestImage(), "PNG"));
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(4, 3));
  EXPECT_EQ(png.pixelColor(0, 0), QColor(255, 0, 0));
  EXPECT_EQ(png.pixelColor(3, 2), QColor(0, 0, 255));

  const ByteSet jpegBytes = Encoded(TestImage(), "JPEG");
  ASSERT_FALSE(jpegBytes.empty()) << "no JPEG writer";
  const QImage jpeg = DecodePicture(jpegBytes);
  ASSERT_FALSE(jpeg.isNull());
  EXPECT_EQ(jpeg.size(), QSize(4, 3));
  EXPECT_GT(jpeg.pixelColor(0, 0).red(), 200);

  EXPECT_EQ(DecodePicture(Encoded(TestImage(), "BMP")).size(), QSize(4, 3));

  ASSERT_EQ(DecodePicture(ClaimingSize("PNG", 4, 3)).size(), QSize(4, 3)) << "patched header refused";
  ASSERT_EQ(DecodePicture(ClaimingSize("JPEG", 8, 6)).size(), QSize(8, 6)) << "patched header not read";
  // A few bytes that claim gigabytes of pixels are no picture, as Qt's own readers refuse them.
  for (const ByteSet& broken : {ByteSet(), ByteSet("not a picture"), ByteSet("\x89PNG\r\n\x1A\nbroken"),
                                ByteSet("\xFF\xD8\xFF\xE0 broken"), jpegBytes.substr(0, 40),
                                ClaimingSize("PNG", 60000, 60000), ClaimingSize("JPEG", 65000, 65000)})
    EXPECT_TRUE(DecodePicture(broken).isNull());
}

class LoadUiImageTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override { platform::ClearShownMessageBoxes(); }
};

TEST_F(LoadUiImageTest, FromFileOrBytes) {
  platform::PictureGroup group;
  const std::string icon = folder.file("home.png");
  ASSERT_TRUE(platform::WriteWholeFile(icon, Encoded(TestImage(), "PNG")));

  EXPECT_FALSE(LoadUiImage(group, icon).isNull());
  EXPECT_FALSE(LoadUiImage(group, {}, Encoded(TestImage(), "JPEG")).isNull());
  EXPECT_TRUE(LoadUiImage(group, folder.file("missing.png")).isNull());
  EXPECT_EQ(group.Count(), 3);  // the missing file still adds an (empty) picture
  EXPECT_EQ(group.Image(0).size(), QSize(4, 3));
  EXPECT_FALSE(group.Icon(1).isNull());
  EXPECT_TRUE(group.Image(2).isNull());
  EXPECT_TRUE(group.Icon(2).isNull());
  EXPECT_TRUE(group.Image(7).isNull());
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

}  // namespace
