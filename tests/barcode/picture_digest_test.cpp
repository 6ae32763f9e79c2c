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
const int kBarHeights[] = {0, 2, 50, 65, 90};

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
      {"editor, bold", 140, 80, 10, 5, kDefault, Font::Bold, "5bb720dd45a2600e11dbc89805c6fda2"},
      {"editor, plain", 140, 80, 10, 5, kDefault, Font::Plain, "28a67096494e92b229b88e2e25f78999"},
      {"editor, alternating", 140, 80, 10, 5, kDefault, Font::Alternating, "3c965645750de549308da58c5ad14655"},
      {"editor, red on yellow, bold", 140, 80, 10, 5, kRedOnYellow, Font::Bold,
       "8e3b67fd701aded4010091bbbcb1845b"},
      {"editor, red on yellow, plain", 140, 80, 10, 5, kRedOnYellow, Font::Plain,
       "b5becf5dc900da50c723a8a153df44a5"},
      {"editor, white on blue, alternating", 140, 80, 10, 5, kWhiteOnBlueBoard, Font::Alternating,
       "23c472afc14e1758f7256d278ea7896f"},
      {"generator", 150, 72, 15, 2, kDefault, Font::BoardFont, "e0490f6a40c14762a32c90f73bde49f7"},
      {"generator, white on blue", 150, 72, 15, 2, kWhiteOnBlueBoard, Font::BoardFont,
       "4122dd9f6b037c49dc7a8648c9f2cbbf"},
      {"odd board, clipped left", 113, 70, -5, 1, kRedOnYellow, Font::Alternating,
       "3ad222f78863f42534919bcab0ff885a"},
      {"odd board, clipped right", 97, 61, 30, -3, kDefault, Font::Plain, "e6cc7b67c7c55e47d04cec4063f10de2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DigestOfPictures(c), c.md5) << c.name;
  }
}
