/*
 * Keeps a text screen in memory, row after row, with two bytes a cell: the character, then its
 * attribute. Text output and scrolling work on the same Cells and CursorCell, and Teletype scrolls
 * by way of MoveRows once the text passes the bottom row.
 */
#include "backends/web/CellScreen.h"

namespace selfshow::web {

namespace {
constexpr uint8_t InitialAttribute = 0x07;
}

void CellScreen::Clear() {
    for (uint16_t cell = 0; cell < ScreenCells; ++cell) {
        Cells[cell * 2] = ' ';
        Cells[cell * 2 + 1] = InitialAttribute;
    }
    CursorCell = 0;
}

void CellScreen::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
    // The sum is 32 bits wide, so a large count cannot wrap; writing stops at the last cell and
    // the cursor stays put.
    for (uint32_t cell = CursorCell; cell < uint32_t{CursorCell} + count && cell < ScreenCells; ++cell) {
        Cells[cell * 2] = ch;
        Cells[cell * 2 + 1] = attr;
    }
}

// The new bottom row takes the attribute of the cell under the cursor.
void CellScreen::ScrollWholeScreenUp() {
    const uint16_t under = CursorCell < ScreenCells ? CursorCell : ScreenCells - 1;
    MoveRows(Window{0, 0, ScreenRows - 1, ScreenColumns - 1}, 1, Cells[under * 2 + 1]);
}

void CellScreen::Teletype(uint8_t ch) {
    if (CursorCell >= ScreenCells) {
        ScrollWholeScreenUp();
        CursorCell -= ScreenColumns;
    }
    const uint16_t row = CursorCell / ScreenColumns;
    switch (ch) {
    case '\r': CursorCell = static_cast<uint16_t>(row * ScreenColumns); return;
    case '\n':
        // The column is kept; on the bottom row the text moves instead of the cursor.
        if (row == ScreenRows - 1) ScrollWholeScreenUp();
        else CursorCell += ScreenColumns;
        return;
    case '\a': return;
    case '\b':
        if (CursorCell % ScreenColumns) --CursorCell;
        return;
    default:
        Cells[CursorCell * 2] = ch;  // the cell keeps its attribute
        // The last cell scrolls at once: on 80 x 25 cells the cursor goes from 1999 to 2000, then
        // back to 1920, the start of the bottom row.
        if (++CursorCell >= ScreenCells) {
            ScrollWholeScreenUp();
            CursorCell -= ScreenColumns;
        }
    }
}

// Positive lines move the text up, negative ones down. The window's edges are inclusive, and one
// that does not fit the screen changes nothing.
void CellScreen::MoveRows(Window window, int lines, uint8_t fill) {
    const int height = window.Bottom - window.Top + 1;
    if (window.Bottom >= ScreenRows || window.Right >= ScreenColumns || height <= 0 || window.Left > window.Right)
        return;
    // A shift by the full height leaves no row to copy from, so each row is blanked.
    if (lines == 0 || lines >= height || -lines >= height) lines = height;  // clear
    const auto copyRow = [&](int to, int from) {
        for (int c = window.Left; c <= window.Right; ++c) {
            Cells[(to * ScreenColumns + c) * 2] = Cells[(from * ScreenColumns + c) * 2];
            Cells[(to * ScreenColumns + c) * 2 + 1] = Cells[(from * ScreenColumns + c) * 2 + 1];
        }
    };
    const auto blankRow = [&](int row) {
        for (int c = window.Left; c <= window.Right; ++c) {
            Cells[(row * ScreenColumns + c) * 2] = ' ';
            Cells[(row * ScreenColumns + c) * 2 + 1] = fill;
        }
    };
    if (lines > 0) {
        // Going down from the top reads each row before it is overwritten; the other direction
        // needs the reverse order. With rows 0 to 4 and 2 lines, rows 0 to 2 take 2 to 4, and 3
        // and 4 are blanked.
        for (int r = window.Top; r <= window.Bottom; ++r) {
            if (r + lines <= window.Bottom) copyRow(r, r + lines);
            else blankRow(r);
        }
    } else {
        const int n = -lines;
        for (int r = window.Bottom; r >= window.Top; --r) {
            if (r - n >= window.Top) copyRow(r, r - n);
            else blankRow(r);
        }
    }
}

// The offset counts bytes and the low byte goes first: 0x0741 at offset 0 puts 'A' with attribute
// 07 in the first cell. Each half is checked separately against the end.
void CellScreen::StoreWord(uint16_t offset, uint16_t word) {
    if (offset < sizeof Cells) Cells[offset] = static_cast<uint8_t>(word);
    if (offset + 1u < sizeof Cells) Cells[offset + 1] = static_cast<uint8_t>(word >> 8);
}

}  // namespace selfshow::web
