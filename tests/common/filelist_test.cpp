#include "common/filelist.h"

#include "common/picture.h"
#include "platform/files.h"
#include "platform/messagebox.h"
#include "tests/support/program_folder.h"

#include <QBuffer>
#include <QColor>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class ListFilesTest : public testsupport::ProgramFolderTest {
 protected:
  void SetUp() override {
    dir = folder.file("note");
    ASSERT_TRUE(platform::CreateFolder(dir));
    for (const char* name : {"a.txt", "b.TXT", ".hidden.txt", "other.ini", "中文.txt"})
      ASSERT_TRUE(platform::WriteWholeFile(dir + "\\" + name, "x"));
    ASSERT_TRUE(platform::CreateFolder(dir + "\\c.txt"));
  }
  static TextArray Sorted(TextArray names) {
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string dir;
};

TEST_F(ListFilesTest, ListsMatchingFilesOnly) {
  TextArray names;
  EXPECT_EQ(ListFiles(dir, "*.txt", names), 4);
  EXPECT_EQ(Sorted(names), (TextArray{".hidden.txt", "a.txt", "b.TXT", "中文.txt"}));

  TextArray withSlash;
  ListFiles(dir + "\\", "*.txt", withSlash);
  EXPECT_EQ(withSlash, names);  // same listing, same order
}

TEST_F(ListFilesTest, AppendsAndCounts) {
  TextArray names{"kept"};
  EXPECT_EQ(ListFiles(dir, "*.ini", names), 2);
  EXPECT_EQ(ListFiles(dir, "*.ini", names), 3);
  EXPECT_EQ(names, (TextArray{"kept", "other.ini", "other.ini"}));
  EXPECT_EQ(ListFiles(dir, "*.dll", names), 3);
  EXPECT_EQ(ListFiles(folder.file("missing"), "*", names), 3);
  TextArray empty;
  EXPECT_EQ(ListFiles(folder.file("missing"), "*", empty), 0);
}

TEST_F(ListFilesTest, FullPathsJoinWithOneSeparator) {
  for (const std::string& given : {dir, dir + "\\", dir + "/"}) {
    TextArray names;
    ListFiles(given, "a.*", names, true);
    EXPECT_EQ(names, TextArray{dir + (given == dir ? "\\" : given.substr(dir.size())) + "a.txt"});
  }
}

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
  EXPECT_EQ(group.Pixmap(0).size(), QSize(4, 3));
  EXPECT_TRUE(group.Pixmap(2).isNull());
  EXPECT_TRUE(group.Icon(7).isNull());
  EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

}  // namespace
