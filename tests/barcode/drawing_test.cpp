#include "plugins/barcode/checkdigits.h"
#include "plugins/barcode/drawing.h"
#include "plugins/barcode/moduletexts.h"

#include <QImage>
#include <gtest/gtest.h>

#include <map>

namespace {

constexpr int kRed = 0x0000FF;  // text and its background in tests, to tell text from bars

enum class Pixel { White, Black, Text, Other };

Pixel At(const QImage& picture, int x, int y) {
  const QRgb rgb = picture.pixel(x, y);
  if (rgb == qRgb(255, 255, 255)) return Pixel::White;
  if (rgb == qRgb(0, 0, 0)) return Pixel::Black;
  if (rgb == qRgb(255, 0, 0)) return Pixel::Text;
  return Pixel::Other;
}

// A board on which the digits show as solid red boxes.
struct RedTextBoard {
  platform::DrawingBoard board{150, 90};
  RedTextBoard() {
    board.SetTextColour(kRed);
    board.SetTextBackgroundColour(kRed);
  }
};

// The published set A widths, and what a scanner does with the modules: set A/B/C lookup and
// the leading digit from the A/B order of the left half.
std::map<std::string, std::pair<char, int>> DecodingTable() {
  std::map<std::string, std::pair<char, int>> table;
  for (int digit = 0; digit < 10; ++digit) {
    table[std::string(LCodeTable[digit])] = {'A', digit};
    table[std::string(GCodeTable[digit])] = {'B', digit};
    table[std::string(RCodeTable[digit])] = {'C', digit};
  }
  return table;
}

std::string Decode(const std::string& modules, int leftQuiet) {
  static const auto table = DecodingTable();
  if (modules.substr(leftQuiet, 3) != "101") return "no start guard";
  std::string digits, sets;
  for (int i = 0; i < 12; ++i) {
    const int at = leftQuiet + 3 + 7 * i + (i >= 6 ? 5 : 0);
    if (i == 6 && modules.substr(at - 5, 5) != "01010") return "no centre guard";
    const auto found = table.find(modules.substr(at, 7));
    if (found == table.end()) return "bad character " + std::to_string(i);
    sets += found->second.first;
    digits += static_cast<char>('0' + found->second.second);
  }
  if (modules.substr(leftQuiet + 3 + 84 + 5, 3) != "101") return "no end guard";
  if (sets.substr(6) != "CCCCCC") return "right half not set C";
  if (leftQuiet == 9) return sets.substr(0, 6) == "AAAAAA" ? digits : "UPC-A left half not set A";
  for (int first = 0; first < 10; ++first) {
    if (EanParityPatterns[first] == sets.substr(0, 6)) return static_cast<char>('0' + first) + digits;
  }
  return "unknown parity " + sets;
}

// The 112 modules as one row of the picture shows them.
std::string ModuleRow(const QImage& picture, int x0, int y) {
  std::string modules;
  for (int k = 0; k < 112; ++k) modules += At(picture, x0 + 1 + k, y) == Pixel::Black ? '1' : '0';
  return modules;
}

// Long module ranges [first, last] of each symbol, as module numbers k.
bool IsLongModule(int k, bool upc) {
  if (!upc) return k < 13 || (k >= 55 && k < 60) || k >= 102;
  return k < 19 || (k >= 54 && k < 59) || k >= 94;
}

void ExpectBarsAndText(const QImage& picture, const std::string& expectedModules, int x0, int y0,
                       int h, bool upc) {
  // Every pixel is bar geometry or text; text only from the digit line down.
  const int textY = y0 + h + (upc ? 2 : 0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const Pixel pixel = At(picture, x, y);
      ASSERT_NE(pixel, Pixel::Other) << x << "," << y;
      if (pixel == Pixel::Text) {
        ASSERT_GE(y, textY) << x << "," << y;
        continue;
      }
      const int k = x - x0 - 1;
      const bool inSymbol = k >= 0 && k < 112;
      const int bottom = y0 + h + (inSymbol && IsLongModule(k, upc) ? kLongBarExtra : 0);
      const bool bar = inSymbol && expectedModules[k] == '1' && y > y0 && y <= bottom;
      ASSERT_EQ(pixel, bar ? Pixel::Black : Pixel::White) << "x " << x << " y " << y << " k " << k;
    }
  }
}

// Left edges of the digit boxes on the digit line.
void ExpectDigitsAt(const QImage& picture, int textY, const std::vector<int>& positions) {
  for (size_t i = 0; i < positions.size(); ++i) {
    const int x = positions[i];
    SCOPED_TRACE("digit " + std::to_string(i + 1) + " at " + std::to_string(x));
    EXPECT_EQ(At(picture, x, textY), Pixel::Text);
    EXPECT_NE(At(picture, x, textY - 1), Pixel::Text);
    if (i == 0 || positions[i - 1] + 7 < x) {
      EXPECT_NE(At(picture, x - 1, textY), Pixel::Text);
    }
  }
}

std::string ExpectedEanModules(const std::string& code) {
  using namespace EanGuards;
  const int first = code[0] - '0';
  return std::string(EanLeftQuiet) + std::string(Start) + EanLeftHalf(first, code.substr(1, 6)) +
         std::string(Centre) + EanRightHalf(code.substr(7, 6)) + std::string(End) + std::string(EanRightQuiet);
}

std::string ExpectedUpcModules(const std::string& code) {
  using namespace EanGuards;
  return std::string(UpcLeftQuiet) + std::string(Start) + UpcLeftHalf(code.substr(0, 6)) + std::string(Centre) +
         UpcRightHalf(code.substr(6, 6)) + std::string(End) + std::string(UpcRightQuiet);
}

}  // namespace

TEST(Drawing, BitColumnsPaintColumnsAfterX) {
  platform::DrawingBoard board(20, 20);
  board.SetBackgroundColour(kRed);
  board.Clear();
  EXPECT_EQ(DrawBitColumns("1012", 3, 4, 5, board), 7);
  const QImage picture = board.Picture();
  const Pixel expected[] = {Pixel::Black, Pixel::White, Pixel::Black, Pixel::White};
  for (int i = 0; i < 4; ++i) {
    for (int y = 0; y < 20; ++y) {
      const Pixel want = y >= 5 && y <= 9 ? expected[i] : Pixel::Text;
      EXPECT_EQ(At(picture, 4 + i, y), want) << i << "," << y;
    }
  }
  EXPECT_EQ(At(picture, 3, 6), Pixel::Text);  // column x itself stays
  EXPECT_EQ(At(picture, 8, 6), Pixel::Text);
  EXPECT_EQ(DrawBitColumns("111", 0, 0, 0, board), 3);  // height 0 paints nothing
  EXPECT_EQ(board.Picture(), picture);
}

TEST(Drawing, SymbolsDecodeToTheirCodes) {
  struct Case {
    std::string code;
    int x0, y0, h;
  };
  const Case cases[] = {{"6901234567908", 10, 5, 50}, {"4006381333931", 15, 2, 60},
                        {"0123456789012", 0, 0, 30},  {"9780201379624", 10, 5, 2},
                        {"036000291452", 10, 5, 50},  {"012345678905", 20, 2, 60},
                        {"999999999993", 0, 0, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    RedTextBoard fixture;
    const bool upc = c.code.size() == 12;
    ASSERT_TRUE(upc ? DrawUpcA(c.code, c.h, fixture.board, c.x0, c.y0)
                    : DrawEan13(c.code, c.h, fixture.board, c.x0, c.y0));
    const QImage picture = fixture.board.Picture();
    const std::string modules = ModuleRow(picture, c.x0, c.y0 + 1);
    EXPECT_EQ(Decode(modules, upc ? 9 : 10), c.code);
    ExpectBarsAndText(picture, modules, c.x0, c.y0, c.h, upc);
  }
}

TEST(Drawing, Ean13GeometryAtTheEditorsOrigin) {
  RedTextBoard fixture;
  ASSERT_TRUE(DrawEan13("6901234567908", 50, fixture.board, 10, 5));
  const QImage picture = fixture.board.Picture();
  ExpectBarsAndText(picture, ExpectedEanModules("6901234567908"), 10, 5, 50, false);
  // Data bars rows 6-55, guards 6-60; start guard at columns 21 and 23.
  EXPECT_EQ(At(picture, 21, 5), Pixel::White);
  EXPECT_EQ(At(picture, 21, 6), Pixel::Black);
  EXPECT_EQ(At(picture, 21, 60), Pixel::Black);
  EXPECT_EQ(At(picture, 21, 61), Pixel::White);
  ExpectDigitsAt(picture, 55, {10, 27, 34, 41, 48, 55, 62, 71, 78, 85, 92, 99, 106});
}

TEST(Drawing, UpcAGeometryAtTheEditorsOrigin) {
  RedTextBoard fixture;
  ASSERT_TRUE(DrawUpcA("036000291452", 50, fixture.board, 10, 5));
  const QImage picture = fixture.board.Picture();
  ExpectBarsAndText(picture, ExpectedUpcModules("036000291452"), 10, 5, 50, true);
  ExpectDigitsAt(picture, 57, {12, 30, 37, 44, 51, 58, 71, 78, 85, 92, 99, 116});
}

TEST(Drawing, BarHeightZeroLeavesOnlyTheLongElements) {
  RedTextBoard fixture;
  ASSERT_TRUE(DrawEan13("6901234567908", 0, fixture.board, 10, 5));
  const QImage picture = fixture.board.Picture();
  const std::string modules = ExpectedEanModules("6901234567908");
  ExpectBarsAndText(picture, modules, 10, 5, 0, false);
  EXPECT_EQ(At(picture, 21, 6), Pixel::Black);
  EXPECT_EQ(At(picture, 21, 10), Pixel::Black);
  EXPECT_EQ(At(picture, 21, 11), Pixel::White);
}

TEST(Drawing, WrongLengthsLeaveTheBoardUntouched) {
  RedTextBoard fixture;
  ASSERT_TRUE(DrawEan13("6901234567908", 50, fixture.board, 10, 5));
  const QImage before = fixture.board.Picture();
  EXPECT_FALSE(DrawEan13("690123456790", 50, fixture.board, 10, 5));
  EXPECT_FALSE(DrawEan13("69012345679081", 50, fixture.board));
  EXPECT_FALSE(DrawUpcA("6901234567908", 50, fixture.board, 10, 5));
  EXPECT_FALSE(DrawUpcA("", 50, fixture.board));
  EXPECT_FALSE(DrawEan13("6901234567中", 50, fixture.board));  // 12 bytes
  EXPECT_EQ(fixture.board.Picture(), before);
}

TEST(Drawing, NonDigitsAreDrawnAndWrittenAsZero) {
  platform::DrawingBoard withLetter(140, 80), withZero(140, 80);
  ASSERT_TRUE(DrawEan13("69012345A7908", 50, withLetter, 10, 5));
  ASSERT_TRUE(DrawEan13("6901234507908", 50, withZero, 10, 5));
  EXPECT_EQ(withLetter.Picture(), withZero.Picture());
}

TEST(Drawing, FontArgumentsAndTheGeneratorsVariant) {
  platform::DrawingBoard board(150, 90);
  ASSERT_TRUE(DrawEan13("6901234567908", 50, board, 10, 5, "宋体", false));
  EXPECT_EQ(board.FontName(), "宋体");
  EXPECT_FALSE(board.FontBold());

  // The generator keeps the board's face, always bold, and puts UPC-A's first digit at x0.
  RedTextBoard fixture;
  fixture.board.SetFontName("SomeFace");
  fixture.board.SetFontBold(false);
  ASSERT_TRUE(DrawUpcAInBoardFont("036000291452", 50, fixture.board));
  EXPECT_EQ(fixture.board.FontName(), "SomeFace");
  EXPECT_TRUE(fixture.board.FontBold());
  const QImage picture = fixture.board.Picture();
  ExpectBarsAndText(picture, ExpectedUpcModules("036000291452"), 20, 2, 50, true);
  ExpectDigitsAt(picture, 54, {20, 40, 47, 54, 61, 68, 81, 88, 95, 102, 109, 126});
  ASSERT_TRUE(DrawEan13InBoardFont("6901234567908", 50, fixture.board));
  ExpectDigitsAt(fixture.board.Picture(), 52, {15, 32, 39, 46, 53, 60, 67, 76, 83, 90, 97, 104, 111});
}

TEST(Drawing, DigitsFitTheSevenPixelSteps) {
  for (bool bold : {false, true}) {
    RedTextBoard fixture;
    for (char digit = '0'; digit <= '9'; ++digit) {
      fixture.board.Clear();
      DrawCodeText(std::string(1, digit), 10, 10, fixture.board, "宋体", bold);
      const QImage picture = fixture.board.Picture();
      int width = 0;
      while (At(picture, 10 + width, 10) == Pixel::Text) ++width;
      EXPECT_GE(width, 4) << digit;
      EXPECT_LE(width, 7) << digit << (bold ? " bold" : "");
    }
  }
}
