/*
 * Finds the extent of the text in the top row and tells when its characters change; attributes
 * play no part.
 */
#include "backends/screen/DisplaySize.h"

namespace selfshow {

TitleText TitleRowText(const CellScreen& screen) {
    // A blank row gives First and End both 80, an empty range.
    uint8_t first = 0, end = ScreenColumns;
    while (first < end && IsBlank(screen.Cells[first])) ++first;
    while (end > first && IsBlank(screen.Cells[end - 1])) --end;
    return TitleText{first, end};
}

bool SentTitle::TakeChange(const CellScreen& screen) {
    bool same = Known;
    for (uint8_t c = 0; c < ScreenColumns && same; ++c) same = Chars[c] == screen.Cells[c].Char;
    if (same) return false;
    for (uint8_t c = 0; c < ScreenColumns; ++c) Chars[c] = screen.Cells[c].Char;
    Known = true;
    return true;
}

}  // namespace selfshow
