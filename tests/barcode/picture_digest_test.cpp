// The picture bytes of a table of symbols, kept byte for byte: files written by earlier
// versions must stay what a new version writes for the same codes.
#include "plugins/barcode/drawing.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <string>

namespace {

enum class Font { Bold, Plain, BoardFont, Alternating };

struct Colours {
  int text, textBackground, background;
};
constexpr Colours kDefault{platform::kColourBlack, platform::kColourWhite, platform::kColourWhite};
constexpr Colours kRedOnYellow{0x0000FF, 0x00FFFF, platform::kColourWhite};
constexpr Colours kWhiteOnBlueBoard{platform::kColourWhite, 0x800000, 0x008000};

const char* const kCodes[] = {"6901234567908", "4006381333931", "69012345A7908", "0000000000000",
                              "036000291452",  "012345678905",  "999999999993",  "12345"};
const int kBarHeights[] = {-3, 0, 2, 50, 65, 90};  // the editor has no lower bound

struct Case {
  const char* name;
  int width, height;  // board
  int x0, y0;
  Colours colours;
  Font font;
  const char* md5;  // of the pictures of every code at every height, in table order
};

// Draws every code at every bar height on one board, as a batch export does, and digests the
// picture bytes one after another.
std::string DigestOfPictures(const Case& c) {
  platform::DrawingBoard board(c.width, c.height);
  board.SetTextColour(c.colours.text);
  board.SetTextBackgroundColour(c.colours.textBackground);
  board.SetBackgroundColour(c.colours.background);
  QCryptographicHash digest(QCryptographicHash::Md5);
  int n = 0;
  for (const char* code : kCodes) {
    for (int h : kBarHeights) {
      board.Clear();
      const bool ean = std::string_view(code).size() == 13;
      const bool bold = c.font == Font::Bold || (c.font == Font::Alternating && n++ % 2 == 0);
      if (c.font == Font::BoardFont) {
        ean ? DrawEan13InBoardFont(code, h, board, c.x0, c.y0)
            : DrawUpcAInBoardFont(code, h, board, c.x0, c.y0);
      } else {
        ean ? DrawEan13(code, h, board, c.x0, c.y0, "宋体", bold)
            : DrawUpcA(code, h, board, c.x0, c.y0, "宋体", bold);
      }
      const std::string bytes = board.PictureBytes();
      digest.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
  }
  return digest.result().toHex().toStdString();
}

}  // namespace

TEST(PictureDigest, PicturesStayByteForByte) {
  const Case cases[] = {
      {"editor, bold", 140, 80, 10, 5, kDefault, Font::Bold, "5d2def2f90bada0c87732427ecdc7c2b"},
      {"editor, plain", 140, 80, 10, 5, kDefault, Font::Plain, "9063e7f29bc7a800ecbd21b785f8fdc8"},
      {"editor, alternating", 140, 80, 10, 5, kDefault, Font::Alternating, "67f84942e8ac01683b90df85f13d1b1f"},
      {"editor, red on yellow, bold", 140, 80, 10, 5, kRedOnYellow, Font::Bold,
       "f70e8a78aeb628dfcf7d665f114a1dcc"},
      {"editor, red on yellow, plain", 140, 80, 10, 5, kRedOnYellow, Font::Plain,
       "2792e04105aefddfde31b5e79d7b9635"},
      {"editor, white on blue, alternating", 140, 80, 10, 5, kWhiteOnBlueBoard, Font::Alternating,
       "112a95d69cfdbbf8c5d54908c69c8408"},
      {"generator", 150, 72, 15, 2, kDefault, Font::BoardFont, "6ec8e5acf3268f922b91dbe0c2c3279d"},
      {"generator, white on blue", 150, 72, 15, 2, kWhiteOnBlueBoard, Font::BoardFont,
       "5d94b8ad59b1fe453b8c440f5890a66d"},
      {"odd board, clipped left", 113, 70, -5, 1, kRedOnYellow, Font::Alternating,
       "a12fc99247358a90c65c8a7814e5f16b"},
      {"odd board, clipped right", 97, 61, 30, -3, kDefault, Font::Plain, "6af4e1cbe9da1162db07ef37cc56b549"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DigestOfPictures(c), c.md5) << c.name;
  }
}

TEST(PictureDigest, TextsStayByteForByte) {
  // Texts of several characters, repeated, clipped at every edge, in both weights and colours.
  platform::DrawingBoard board(61, 33);
  QCryptographicHash digest(QCryptographicHash::Md5);
  const struct {
    const char* text;
    int x, y;
  } writes[] = {{"0123456789", 1, 1}, {"中文8", -4, 20}, {"8", 55, -5}, {"0123456789", 1, 1}, {"99", 50, 25}};
  for (const Colours& colours : {kDefault, kRedOnYellow}) {
    for (bool bold : {true, false}) {
      board.SetTextColour(colours.text);
      board.SetTextBackgroundColour(colours.textBackground);
      board.Clear();
      for (const auto& write : writes) DrawCodeText(write.text, write.x, write.y, board, "宋体", bold);
      const std::string bytes = board.PictureBytes();
      digest.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }
  }
  EXPECT_EQ(digest.result().toHex().toStdString(), "5abc9682c596422278011707d3adedb0");
}
