#include "plugins/barcode/drawing.h"

#include "plugins/barcode/checkdigits.h"
#include "plugins/barcode/moduletexts.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// The face to write digits in; none keeps the board's own face.
using DigitFont = std::optional<std::string_view>;

void WriteDigit(int digit, int x, int y, platform::DrawingBoard& board, DigitFont face, bool bold) {
  const char text[2] = {static_cast<char>('0' + digit), '\0'};
  if (face) {
    DrawCodeText(text, x, y, board, *face, bold);
  } else {
    board.SetFontBold(bold);
    board.SetWritePosition(x, y);
    board.WriteText(text);
  }
}

std::string DigitText(const std::vector<int>& digits, size_t from, size_t count) {
  std::string text;
  for (size_t i = from; i < from + count; ++i) text += static_cast<char>('0' + digits[i]);
  return text;
}

bool Ean13(std::string_view code, int h, platform::DrawingBoard& board, int x0, int y0, DigitFont face,
           bool bold) {
  const std::vector<int> d = CodeDigits(code);
  if (d.size() != 13) return false;
  platform::DrawingBoard::Hold hold(board);
  board.Clear();
  const int longH = h + kLongBarExtra;
  int x = x0;
  x = DrawBitColumns(EanGuards::EanLeftQuiet, x, y0, longH, board);
  x = DrawBitColumns(EanGuards::Start, x, y0, longH, board);
  x = DrawBitColumns(EanLeftHalf(d[0], DigitText(d, 1, 6)), x, y0, h, board);
  x = DrawBitColumns(EanGuards::Centre, x, y0, longH, board);
  x = DrawBitColumns(EanRightHalf(DigitText(d, 7, 6)), x, y0, h, board);
  x = DrawBitColumns(EanGuards::End, x, y0, longH, board);
  DrawBitColumns(EanGuards::EanRightQuiet, x, y0, longH, board);

  const int textY = y0 + h;
  WriteDigit(d[0], x0, textY, board, face, bold);
  for (int i = 1; i < 7; ++i) WriteDigit(d[i], x0 + 17 + 7 * (i - 1), textY, board, face, bold);
  for (int i = 7; i < 13; ++i) WriteDigit(d[i], x0 + 61 + 7 * (i - 7), textY, board, face, bold);
  return true;
}

bool UpcA(std::string_view code, int h, platform::DrawingBoard& board, int x0, int y0, DigitFont face,
          bool bold, int firstDigitOffset) {
  const std::vector<int> d = CodeDigits(code);
  if (d.size() != 12) return false;
  platform::DrawingBoard::Hold hold(board);
  board.Clear();
  const int longH = h + kLongBarExtra;
  int x = x0;
  x = DrawBitColumns(EanGuards::UpcLeftQuiet, x, y0, longH, board);
  x = DrawBitColumns(EanGuards::Start, x, y0, longH, board);
  x = DrawBitColumns(UpcLeftHalf(DigitText(d, 0, 1)), x, y0, longH, board);
  x = DrawBitColumns(UpcLeftHalf(DigitText(d, 1, 5)), x, y0, h, board);
  x = DrawBitColumns(EanGuards::Centre, x, y0, longH, board);
  x = DrawBitColumns(UpcRightHalf(DigitText(d, 6, 5)), x, y0, h, board);
  x = DrawBitColumns(UpcRightHalf(DigitText(d, 11, 1)), x, y0, longH, board);
  x = DrawBitColumns(EanGuards::End, x, y0, longH, board);
  DrawBitColumns(EanGuards::UpcRightQuiet, x, y0, longH, board);

  const int textY = y0 + h + 2;
  WriteDigit(d[0], x0 + firstDigitOffset, textY, board, face, bold);
  for (int i = 1; i < 6; ++i) WriteDigit(d[i], x0 + 20 + 7 * (i - 1), textY, board, face, bold);
  for (int i = 6; i < 11; ++i) WriteDigit(d[i], x0 + 61 + 7 * (i - 6), textY, board, face, bold);
  WriteDigit(d[11], x0 + 106, textY, board, face, bold);
  return true;
}

}  // namespace

int DrawBitColumns(std::string_view modules, int x, int y, int height, platform::DrawingBoard& board) {
  platform::DrawingBoard::Hold hold(board);
  int column = x + 1;
  for (char module : modules) {
    const int colour = module == '1' ? kBarColour : kSpaceColour;
    for (int row = y + 1; row <= y + height; ++row) hold.DrawPoint(column, row, colour);
    ++column;
  }
  return x + static_cast<int>(modules.size());
}

int DrawCodeText(std::string_view text, int x, int y, platform::DrawingBoard& board,
                 std::string_view faceName, bool bold) {
  platform::DrawingBoard::Hold hold(board);
  board.SetFontBold(bold);
  board.SetFontName(faceName);
  board.SetWritePosition(x, y);
  board.WriteText(text);
  return x;
}

bool DrawEan13(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0, int y0,
               std::string_view faceName, bool bold) {
  return Ean13(code, barHeight, board, x0, y0, faceName, bold);
}

bool DrawUpcA(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0, int y0,
              std::string_view faceName, bool bold) {
  return UpcA(code, barHeight, board, x0, y0, faceName, bold, 2);
}

bool DrawEan13InBoardFont(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0,
                          int y0) {
  return Ean13(code, barHeight, board, x0, y0, std::nullopt, true);
}

bool DrawUpcAInBoardFont(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0,
                         int y0) {
  return UpcA(code, barHeight, board, x0, y0, std::nullopt, true, 0);
}
