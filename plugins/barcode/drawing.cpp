/*
 * Draws EAN-13 and UPC-A symbols on a DrawingBoard from complete codes, check digit included but
 * not verified. The symbol's elements are first gathered left to right as a text of modules, then
 * painted in one pass, and last the digits are written below at fixed distances from the same
 * origin. The public symbol functions pass on to one shared routine per code type and choose the
 * face, the weight and, for UPC-A, the first digit's offset.
 */
#include "plugins/barcode/drawing.h"

#include "plugins/barcode/checkdigits.h"
#include "plugins/barcode/moduletexts.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The face to write digits in; none keeps the board's own face.
using DigitFont = std::optional<std::string_view>;

// The digit must be 0 to 9 to give a single digit character, which CodeDigits ensures.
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

// The range must lie inside digits, as nothing is checked here; the callers test the code's length
// first.
std::string DigitText(const std::vector<int>& digits, size_t from, size_t count) {
  std::string text;
  for (size_t i = from; i < from + count; ++i) text += static_cast<char>('0' + digits[i]);
  return text;
}

// The colour of each module of a module text.
std::vector<int> ModuleColours(std::string_view modules) {
  std::vector<int> colours;
  colours.reserve(modules.size());
  // Any character other than 1 counts as a space.
  for (char module : modules) colours.push_back(module == '1' ? kBarColour : kSpaceColour);
  return colours;
}

// A symbol's elements left to right, painted as DrawBitColumns would paint them one by one,
// but in whole rows: every module down to the bar height, then the long elements further.
class SymbolColumns {
 public:
  void Add(std::string_view modules, bool isLong) {
    // The number of modules so far is the new element's offset, so elements must be added in order
    // from left to right.
    const int first = static_cast<int>(modules_.size());
    modules_ += modules;
    if (!isLong) return;
    // Long elements that touch share one run. In Ean13 the left quiet zone joins the start guard
    // and the end guard joins the right quiet zone, which leaves three runs with the centre guard.
    if (!longRuns_.empty() && longRuns_.back().first + longRuns_.back().count == first) {
      longRuns_.back().count += static_cast<int>(modules.size());
    } else {
      longRuns_.push_back({first, static_cast<int>(modules.size())});
    }
  }
  void Paint(int x0, int y0, int h, platform::DrawingBoard::Hold& hold) const {
    const std::vector<int> colours = ModuleColours(modules_);
    // With y0 = 0 and h = 50 this paints rows 1 to 50 across the whole symbol, and the long runs
    // go on from row 51 to 50 + kLongBarExtra.
    hold.DrawColumns(x0 + 1, y0 + 1, y0 + h, colours);
    // A negative height counts as 0 here, so the long part never starts above the symbol's first
    // row.
    const int longTop = y0 + std::max(h, 0) + 1;
    for (const Run& run : longRuns_) {
      hold.DrawColumns(x0 + 1 + run.first, longTop, y0 + h + kLongBarExtra,
                       std::span(colours).subspan(run.first, run.count));
    }
  }

 private:
  struct Run {
    int first, count;
  };
  std::string modules_;
  std::vector<Run> longRuns_;
};

bool Ean13(std::string_view code, int h, platform::DrawingBoard& board, int x0, int y0, DigitFont face,
           bool bold) {
  const std::vector<int> d = CodeDigits(code);
  // Tested before the board is cleared, so a code of the wrong length leaves the previous picture
  // in place.
  if (d.size() != 13) return false;
  // With a named face, each digit written below makes a further Hold on this board inside
  // DrawCodeText, so holds must be able to nest.
  platform::DrawingBoard::Hold hold(board);
  board.Clear();
  SymbolColumns columns;
  columns.Add(EanGuards::EanLeftQuiet, true);
  columns.Add(EanGuards::Start, true);
  // The first digit has no bars of its own. It selects how the six digits after it are encoded,
  // which is why it is passed separately.
  columns.Add(EanLeftHalf(d[0], DigitText(d, 1, 6)), false);
  columns.Add(EanGuards::Centre, true);
  columns.Add(EanRightHalf(DigitText(d, 7, 6)), false);
  columns.Add(EanGuards::End, true);
  columns.Add(EanGuards::EanRightQuiet, true);
  columns.Paint(x0, y0, h, hold);

  const int textY = y0 + h;
  WriteDigit(d[0], x0, textY, board, face, bold);
  // A digit's bars are 7 modules wide, so the numbers step by 7: offsets 17 to 52 under the left
  // half and 61 to 96 under the right. The first digit stands at the origin, to the left of the
  // bars.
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
  SymbolColumns columns;
  columns.Add(EanGuards::UpcLeftQuiet, true);
  columns.Add(EanGuards::Start, true);
  // The bars of the first and last digit are long like the guards. Their numbers are written out
  // at the sides, and just five digits stand under each half.
  columns.Add(UpcLeftHalf(DigitText(d, 0, 1)), true);
  columns.Add(UpcLeftHalf(DigitText(d, 1, 5)), false);
  columns.Add(EanGuards::Centre, true);
  columns.Add(UpcRightHalf(DigitText(d, 6, 5)), false);
  columns.Add(UpcRightHalf(DigitText(d, 11, 1)), true);
  columns.Add(EanGuards::End, true);
  columns.Add(EanGuards::UpcRightQuiet, true);
  columns.Paint(x0, y0, h, hold);

  // UPC-A numbers sit 2 pixels lower than those of Ean13.
  const int textY = y0 + h + 2;
  WriteDigit(d[0], x0 + firstDigitOffset, textY, board, face, bold);
  // Offsets 20 to 48 on the left and 61 to 89 on the right, again 7 for each digit.
  for (int i = 1; i < 6; ++i) WriteDigit(d[i], x0 + 20 + 7 * (i - 1), textY, board, face, bold);
  for (int i = 6; i < 11; ++i) WriteDigit(d[i], x0 + 61 + 7 * (i - 6), textY, board, face, bold);
  WriteDigit(d[11], x0 + 106, textY, board, face, bold);
  return true;
}

}  // namespace

int DrawBitColumns(std::string_view modules, int x, int y, int height, platform::DrawingBoard& board) {
  board.DrawColumns(x + 1, y + 1, y + height, ModuleColours(modules));
  // The result can serve as x for the next element. Seven modules at x = 10 fill columns 11 to 17
  // and return 17, so the next element begins at 18.
  return x + static_cast<int>(modules.size());
}

int DrawCodeText(std::string_view text, int x, int y, platform::DrawingBoard& board,
                 std::string_view faceName, bool bold) {
  platform::DrawingBoard::Hold hold(board);
  board.SetFontBold(bold);
  board.SetFontName(faceName);
  board.SetWritePosition(x, y);
  board.WriteText(text);
  // The position comes back unchanged; it is not advanced by the width of the text.
  return x;
}

bool DrawEan13(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0, int y0,
               std::string_view faceName, bool bold) {
  return Ean13(code, barHeight, board, x0, y0, faceName, bold);
}

bool DrawUpcA(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0, int y0,
              std::string_view faceName, bool bold) {
  // In a named face the first digit is moved 2 to the right; the board font version keeps it at
  // the origin.
  return UpcA(code, barHeight, board, x0, y0, faceName, bold, 2);
}

bool DrawEan13InBoardFont(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0,
                          int y0) {
  // No face is passed, so the digits keep the board's current one, but they are made bold
  // regardless of the board's weight.
  return Ean13(code, barHeight, board, x0, y0, std::nullopt, true);
}

bool DrawUpcAInBoardFont(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0,
                         int y0) {
  return UpcA(code, barHeight, board, x0, y0, std::nullopt, true, 0);
}
