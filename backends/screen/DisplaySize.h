#pragma once
// What a display of a given size shows of the PC's 80 x 25 screen, for the
// back ends whose display the reader sizes (the terminal, the Windows
// console): all of it at 80 x 25 or more; one row short (80 x 24, the size
// most terminal windows open at) rows 1 to 24, with the title row's text in
// the window title instead, so that every key, page and status line stays as
// on the PC; nothing on a smaller one, which says what it needs until it is
// made larger or the reader leaves.
#include <stdint.h>

#include "backends/screen/CellScreen.h"

namespace selfshow {

// The fewest rows that show the document.
constexpr unsigned FewestRows = ScreenRows - 1;

// Whether a display of this size shows the document.
constexpr bool HoldsTheScreen(unsigned columns, unsigned rows) {
    return columns >= ScreenColumns && rows >= FewestRows;
}

// Whether the title row goes to the window title: on a display of exactly
// 24 rows that shows the document.
constexpr bool TitleRowInWindowTitle(unsigned columns, unsigned rows) {
    return HoldsTheScreen(columns, rows) && rows == FewestRows;
}

// The PC's first row that the display shows, in its own top row.
constexpr uint8_t FirstShownRow(bool titleInWindowTitle) { return titleInWindowTitle ? 1 : 0; }

// The PC's row the display's cursor stands in: a cursor in the title row
// stands at the top of what the display shows.
constexpr uint8_t CursorShownRow(uint8_t row, uint8_t firstShown) { return row < firstShown ? firstShown : row; }

// The exit status when the reader leaves a display too small for the document.
constexpr uint8_t TooSmallStatus = 1;

// The title row's text as the window title shows it: columns First to End
// (exclusive), without the blanks around them.
struct TitleText {
    uint8_t First, End;
};
TitleText TitleRowText(const CellScreen& screen);

// The title row as last sent to the window title, so that it is sent again
// only when its characters change.
struct SentTitle {
    bool Known;
    uint8_t Chars[ScreenColumns];

    // The window title no longer holds what was sent (nothing sent yet, or set by another).
    void Forget() { Known = false; }
    // Whether the title row's characters differ from those last sent; they count as sent from now on.
    bool TakeChange(const CellScreen& screen);
};

}  // namespace selfshow
