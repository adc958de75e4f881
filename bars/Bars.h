#pragma once
// The screen's fixed parts: the title bar in row 0, the text area in rows
// 1-23 between the bars, the status line in row 24.
#include "state/ViewerState.h"

namespace selfshow {

// The page: the document lines shown at once, one a row, between the bars.
// PgDn and PgUp move the view a whole page.
constexpr uint8_t PageLines = 23;
constexpr uint8_t HeaderRow = 0;
constexpr uint8_t FirstTextRow = HeaderRow + 1;
constexpr uint8_t LastTextRow = FirstTextRow + PageLines - 1;
constexpr uint8_t StatusRow = LastTextRow + 1;
static_assert(StatusRow == ScreenRows - 1, "the bars and the page fill the screen");
constexpr Window TextArea{FirstTextRow, 0, LastTextRow, ScreenColumns - 1};
constexpr Window StatusRowWindow{StatusRow, 0, StatusRow, ScreenColumns - 1};

constexpr uint8_t BarAttribute = 0x70;  // black on light grey
// The status line's Row and Col digits: their last cells, and how many Col
// has (Row's are the layout's: FiguresOf(layout).RowDigits).
constexpr uint8_t RowDigitsEnd = 70;  // cells 67-70, or 64-70
constexpr uint8_t ColDigitsEnd = 78;  // cells 76-78
constexpr uint8_t ColDigits = 3;

void DrawHeader(Viewer& viewer);
void DrawFooter(Viewer& viewer);
void UpdateStatusLine(Viewer& viewer);  // Row and Col digits, then DrawFooter
// Clears the text area in TextAttribute and draws the title bar.
void ClearTextArea(Viewer& viewer);

}  // namespace selfshow
