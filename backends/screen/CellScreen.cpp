/*
 * Keeps a text screen as one linear array of cells, with the cursor as an index into it. Teletype
 * output moves that index and scrolls through MoveRows when it runs off the end, while
 * WriteCharAttr and StoreWord change cells and leave the cursor alone. The index may rest at or
 * past ScreenCells until the next Teletype call brings it back.
 */
#include "backends/screen/CellScreen.h"

namespace selfshow {

namespace {

constexpr uint8_t InitialAttribute = 0x07;  // light grey on black, as a PC starts

}  // namespace

void CellScreen::Reset() {
    for (Cell& cell : Cells) cell = Cell{Blank, InitialAttribute};
    CursorCell = 0;
}

CursorPosition CellScreen::Cursor() const {
    return CursorPosition{static_cast<uint8_t>(CursorCell / ScreenColumns),
                          static_cast<uint8_t>(CursorCell % ScreenColumns)};
}

void CellScreen::SetCursor(uint8_t row, uint8_t column) {
    CursorCell = static_cast<uint16_t>(row * ScreenColumns + column);
}

void CellScreen::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
    // The sum is taken in 32 bits so that a large count cannot wrap; a run goes on into the
    // following rows and is cut at the end of the screen.
    for (uint32_t cell = CursorCell; cell < uint32_t{CursorCell} + count && cell < ScreenCells; ++cell)
        Cells[cell] = Cell{ch, attr};
}

bool CellScreen::Teletype(uint8_t ch) {
    // A new bottom row takes the attribute of the cell under the cursor.
    auto scrollScreen = [&] {
        // A cursor past the last cell has none under it, so the last cell lends its attribute.
        const uint16_t under = CursorCell < ScreenCells ? CursorCell : ScreenCells - 1;
        MoveRows(WholeScreen, 1, Cells[under].Attr);
    };
    bool scrolled = false;
    // SetCursor(24, 80) gives cell 2000: the screen scrolls first and the cursor becomes 1920, the
    // start of the bottom row, before the character is handled.
    if (CursorCell >= ScreenCells) {
        scrollScreen();
        CursorCell = static_cast<uint16_t>(CursorCell - ScreenColumns);
        scrolled = true;
    }
    const uint16_t row = CursorCell / ScreenColumns;
    switch (ch) {
    case '\r': CursorCell = static_cast<uint16_t>(row * ScreenColumns); break;
    case '\n':
        // On the bottom row the text moves up instead of the cursor, which keeps its column either
        // way.
        if (row == ScreenRows - 1) {
            scrollScreen();
            scrolled = true;
        } else {
            CursorCell = static_cast<uint16_t>(CursorCell + ScreenColumns);
        }
        break;
    case '\a': break;
    case '\b':
        if (CursorCell % ScreenColumns) --CursorCell;
        break;
    default:
        Cells[CursorCell].Char = ch;  // the cell keeps its attribute
        if (++CursorCell >= ScreenCells) {
            scrollScreen();
            CursorCell = static_cast<uint16_t>(CursorCell - ScreenColumns);
            scrolled = true;
        }
    }
    return scrolled;
}

void CellScreen::MoveRows(Window window, int lines, uint8_t fill) {
    const int height = window.Bottom - window.Top + 1;
    if (window.Bottom >= ScreenRows || window.Right >= ScreenColumns || height <= 0 || window.Left > window.Right)
        return;
    // With lines equal to the height no row has a source inside the window, so each one is
    // blanked.
    if (lines == 0 || lines >= height || -lines >= height) lines = height;  // clear
    auto copyRow = [&](int to, int from) {
        for (int c = window.Left; c <= window.Right; ++c) Cells[to * ScreenColumns + c] = Cells[from * ScreenColumns + c];
    };
    auto blankRow = [&](int row) {
        for (int c = window.Left; c <= window.Right; ++c) Cells[row * ScreenColumns + c] = Cell{Blank, fill};
    };
    ForEachScrolledRow(window.Top, window.Bottom, lines, copyRow, blankRow);
}

void CellScreen::StoreWord(uint16_t offset, uint16_t word) {
    // Video memory layout: character byte at even offsets, attribute byte behind it.
    for (uint32_t i = 0; i < 2; ++i) {
        // In 32 bits, offset 0xFFFF plus 1 is 65536 and ends the store, where 16 bits would wrap
        // to cell 0.
        const uint32_t at = offset + i;
        if (at >= 2u * ScreenCells) return;
        Cell& cell = Cells[at / 2];
        (at & 1 ? cell.Attr : cell.Char) = static_cast<uint8_t>(word >> (8 * i));
    }
}

}  // namespace selfshow
