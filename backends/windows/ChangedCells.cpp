/*
 * Compares two screens cell by cell and stretches one rectangle over the differences, so a change
 * in two opposite corners gives everything between them too.
 */
#include "backends/windows/ChangedCells.h"

namespace selfshow::windows {

CellRectangle ChangedRectangle(const Cell (&now)[ScreenCells], const Cell (&shown)[ScreenCells], bool shownValid,
                               uint8_t firstRow) {
    if (!shownValid) return CellRectangle{false, firstRow, 0, ScreenRows - 1, ScreenColumns - 1};
    // Starts inside out, so the first difference sets every corner. Without a difference the
    // corners stay inverted, and Empty must be read first.
    CellRectangle r{true, ScreenRows, ScreenColumns, 0, 0};
    for (uint8_t row = firstRow; row < ScreenRows; ++row)
        for (uint8_t column = 0; column < ScreenColumns; ++column) {
            const uint16_t at = static_cast<uint16_t>(row * ScreenColumns + column);
            if (now[at].Char == shown[at].Char && now[at].Attr == shown[at].Attr) continue;
            r.Empty = false;
            if (row < r.Top) r.Top = row;
            if (row > r.Bottom) r.Bottom = row;
            if (column < r.Left) r.Left = column;
            if (column > r.Right) r.Right = column;
        }
    return r;
}

}  // namespace selfshow::windows
