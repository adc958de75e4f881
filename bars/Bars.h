#pragma once
// The screen's fixed parts: the title bar in row 0, the text area in rows
// 1-23 between the bars, the status line in row 24.
#include "state/ViewerState.h"

namespace selfshow {

constexpr uint8_t HeaderRow = 0;
constexpr uint8_t StatusRow = 24;
constexpr Window TextArea{1, 0, 23, 79};
constexpr Window StatusRowWindow{StatusRow, 0, StatusRow, 79};

void DrawHeader(Viewer& viewer);
void DrawFooter(Viewer& viewer);
void UpdateStatusLine(Viewer& viewer);  // Row and Col digits, then DrawFooter
// Clears the text area in TextAttribute and draws the title bar.
void ClearTextArea(Viewer& viewer);

}  // namespace selfshow
