#pragma once
// An 80 x 25 text screen as the PC's video BIOS keeps it: character and
// attribute cells, the cursor, the scroll and teletype rules. Freestanding,
// so the page's WebAssembly viewer can hold it in its own memory.
#include <stdint.h>

#include "platform/Platform.h"

namespace selfshow::web {

constexpr uint16_t ScreenCells = ScreenRows * ScreenColumns;

struct CellScreen {
    uint8_t Cells[ScreenCells * 2];  // character, attribute, as in text video memory
    uint16_t CursorCell;             // row * 80 + column; column 80 counts as the next row

    void Clear();
    void SetCursor(uint8_t row, uint8_t column) { CursorCell = static_cast<uint16_t>(row * ScreenColumns + column); }
    CursorPosition Cursor() const {
        return CursorPosition{static_cast<uint8_t>(CursorCell / ScreenColumns),
                              static_cast<uint8_t>(CursorCell % ScreenColumns)};
    }
    void WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count);
    void Teletype(uint8_t ch);
    // Positive lines scroll up, negative down; 0 or at least the height clears.
    void MoveRows(Window window, int lines, uint8_t fill);
    void StoreWord(uint16_t offset, uint16_t word);

private:
    void ScrollWholeScreenUp();
};

}  // namespace selfshow::web
