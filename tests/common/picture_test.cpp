#include "common/picture.h"

#include "platform/files.h"
#include "platform/messagebox.h"
#include "tests/support/program_folder.h"

#include <QBuffer>
#include <QColor>
#include <gtest/gtest.h>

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

  for (const ByteSet& broken : {ByteSet(), ByteSet("not a picture"), ByteSet("\x89PNG\r\n\x1A\nbroken"),
                                ByteSet("\xFF\xD8\xFF\xE0 broken"), jpegBytes.substr(0, 40)})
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
