#pragma once
// The PC's text screen in memory: the cells of display page 0 and the
// cursor, with the video service's own rules for writes, teletype output and
// window scrolls. The model PC, the terminal's back buffer, the screenshot
// and every other back end keep their screen in one of these. Freestanding,
// so that every viewer stub links it.
#include <stdint.h>

#include "platform/Platform.h"

namespace selfshow {

constexpr uint16_t ScreenCells = ScreenRows * ScreenColumns;
constexpr uint8_t Blank = ' ';

struct Cell {
    uint8_t Char;
    uint8_t Attr;
};

// A cell that shows nothing: a blank, or the NUL that shows as one.
constexpr bool IsBlank(Cell cell) { return cell.Char == Blank || cell.Char == 0; }

// Walks the rows top to bottom of a scroll by lines (> 0 up, < 0 down) in
// the order that moves every row before it is overwritten: move(to, from)
// for a row that takes another's cells, vacate(row) for one that comes free.
template <class Move, class Vacate>
void ForEachScrolledRow(int top, int bottom, int lines, Move move, Vacate vacate) {
    if (lines > 0) {
        for (int r = top; r <= bottom; ++r) {
            if (r + lines <= bottom) move(r, r + lines);
            else vacate(r);
        }
    } else {
        for (int r = bottom; r >= top; --r) {
            if (r + lines >= top) move(r, r + lines);
            else vacate(r);
        }
    }
}

struct CellScreen {
    Cell Cells[ScreenCells];
    uint16_t CursorCell;  // row * 80 + column; column 80 counts as the next row

    // Blanks in light grey on black, the cursor at the top left, as a PC starts.
    void Reset();
    CursorPosition Cursor() const;
    void SetCursor(uint8_t row, uint8_t column);
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count);
    // Returns true when the whole screen scrolled up a row; a new bottom row
    // takes the attribute of the cell under the cursor.
    bool Teletype(uint8_t ch);
    // Moves the window's rows: lines > 0 up, < 0 down; 0 (or the window's
    // height or more) clears it.
    void MoveRows(Window window, int lines, uint8_t fill);
    // A word stored into text video memory at a byte offset: the character
    // at even offsets, the attribute behind it.
    void StoreWord(uint16_t offset, uint16_t word);

    Cell At(uint8_t row, uint8_t column) const { return Cells[row * ScreenColumns + column]; }
};

}  // namespace selfshow
