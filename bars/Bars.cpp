#include "bars/Bars.h"

namespace selfshow {

namespace {

void StoreDigits(uint8_t* statusLine, uint8_t lastCell, uint8_t digits, uint32_t number) {
    for (uint8_t i = 0; i < digits; ++i) {
        statusLine[lastCell - i] = static_cast<uint8_t>('0' + number % 10);
        number /= 10;
    }
}

}  // namespace

void DrawHeader(Viewer& viewer) {
    VideoSetCursor(viewer, HeaderRow, 0);
    for (uint8_t c = 0; c < ScreenColumns; ++c) {
        VideoWrite(viewer, viewer.State.HeaderLine[c], BarAttribute, 1);
        VideoSetCursor(viewer, HeaderRow, static_cast<uint8_t>(c + 1));
    }
}

void DrawFooter(Viewer& viewer) {
    // Always through the video service: with direct output on, this is where
    // the hardware cursor rests after every status refresh.
    viewer.Pc->SetCursor(LastTextRow, 0);
    for (uint8_t c = 0; c < ScreenColumns; ++c) {
        VideoSetCursor(viewer, StatusRow, c);
        VideoWrite(viewer, viewer.State.StatusLine[c], BarAttribute, 1);
    }
}

void UpdateStatusLine(Viewer& viewer) {
    ViewerState& s = viewer.State;
    // The Row figure shows the line number modulo a power of ten: every line
    // of the Large layout, 10,000 in the Classic one.
    StoreDigits(s.StatusLine, RowDigitsEnd, FiguresOf(viewer.Doc.Layout).RowDigits, static_cast<uint32_t>(s.TopLine + 1));
    StoreDigits(s.StatusLine, ColDigitsEnd, ColDigits, static_cast<uint16_t>(s.ColumnOffset + 1));
    DrawFooter(viewer);
}

void ClearTextArea(Viewer& viewer) {
    // Zero lines means clear the whole window; the status row lies outside it and keeps its old
    // digits until UpdateStatusLine.
    viewer.Pc->ScrollDown(0, TextArea, viewer.State.TextAttribute);
    DrawHeader(viewer);
}

}  // namespace selfshow
