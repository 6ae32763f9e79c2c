#pragma once
// EAN-13 and UPC-A symbols on a drawing board: one pixel column per module, bars black,
// spaces white, guards longer than the data bars, the digits written below.
#include "platform/ui/drawingboard.h"

#include <string_view>

constexpr int kBarColour = platform::kColourBlack;
constexpr int kSpaceColour = platform::kColourWhite;
// Guards, quiet zones and UPC-A's outer digits reach this much below the data bars.
constexpr int kLongBarExtra = 5;

// Paints the modules in columns x + 1 ... x + n, rows y + 1 ... y + h; returns x + n.
int DrawBitColumns(std::string_view modules, int x, int y, int height, platform::DrawingBoard& board);
// Sets the board font's bold flag and face name and writes the text at (x, y); returns x.
int DrawCodeText(std::string_view text, int x, int y, platform::DrawingBoard& board,
                 std::string_view faceName, bool bold);

// Both clear the board and draw; false, board untouched, for a code of another length.
bool DrawEan13(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0 = 15,
               int y0 = 2, std::string_view faceName = "宋体", bool bold = true);
bool DrawUpcA(std::string_view code, int barHeight, platform::DrawingBoard& board, int x0 = 20,
              int y0 = 2, std::string_view faceName = "宋体", bool bold = true);

// The code generator's form: digits in bold in the board's own face, and UPC-A's first digit
// at x0 instead of x0 + 2.
bool DrawEan13InBoardFont(std::string_view code, int barHeight, platform::DrawingBoard& board,
                          int x0 = 15, int y0 = 2);
bool DrawUpcAInBoardFont(std::string_view code, int barHeight, platform::DrawingBoard& board,
                         int x0 = 20, int y0 = 2);
