/*
 * Moves the view over the document by changing TopLine and ColumnOffset. One-line moves shift the
 * screen and draw just the uncovered row, while page and sideways moves ask the cycle for a full
 * redraw. Each returned ReEntry tells the cycle where to go on, and a drawn line may send it
 * elsewhere.
 */
#include "bars/Bars.h"
#include "render/Render.h"
#include "viewer/Viewer.h"

namespace selfshow {

namespace {


// The top line of the last full page, LineCount - 1 - PageLines; meaningful
// only when the document has more real lines than a page.
int32_t LastTopLine(const Viewer& viewer) { return static_cast<int32_t>(viewer.Doc.LineCount) - 1 - PageLines; }

// With LineCount equal to PageLines + 1 this is false, but LastTopLine is then 0, so the view
// still cannot move down.
bool FitsOnOnePage(const Viewer& viewer) { return viewer.Doc.LineCount <= PageLines; }

}  // namespace

void ClampTopLine(Viewer& viewer) {
    ViewerState& s = viewer.State;
    // The short document is handled first because its LastTopLine would be negative.
    if (s.TopLine < 0 || FitsOnOnePage(viewer)) {
        s.TopLine = 0;
        return;
    }
    if (s.TopLine > LastTopLine(viewer)) s.TopLine = LastTopLine(viewer);
}

ReEntry ScrollForwardOne(Viewer& viewer) {
    ViewerState& s = viewer.State;
    if (FitsOnOnePage(viewer) || s.TopLine >= LastTopLine(viewer)) return ReEntry::Proceed;
    ++s.TopLine;
    viewer.Pc->ScrollUp(1, TextArea, s.TextAttribute);
    // TopLine has already moved on, so the uncovered bottom row shows line TopLine + PageLines -
    // 1.
    s.DrawRow = LastTextRow;
    return DrawDocumentLine(viewer, s.TopLine + PageLines - 1);
}

ReEntry ScrollBackOne(Viewer& viewer) {
    ViewerState& s = viewer.State;
    if (s.TopLine == 0) return ReEntry::Proceed;
    --s.TopLine;
    viewer.Pc->ScrollDown(1, TextArea, s.TextAttribute);
    s.DrawRow = FirstTextRow;
    return DrawDocumentLine(viewer, s.TopLine);
}

ReEntry ScrollLeft(Viewer& viewer) {
    ViewerState& s = viewer.State;
    s.ColumnOffset = static_cast<int16_t>(s.ColumnOffset - HorizontalStep);
    if (s.ColumnOffset < 0) s.ColumnOffset = 0;
    return ReEntry::Redraw;
}

ReEntry ScrollRight(Viewer& viewer) {
    ViewerState& s = viewer.State;
    // Widened so that an offset a label jump set near the 16-bit limit cannot wrap.
    const int32_t offset = int32_t{s.ColumnOffset} + HorizontalStep;
    // From 1010 the sum is 1030, which is held at 1020; an offset already beyond the limit comes
    // back to it.
    s.ColumnOffset = static_cast<int16_t>(offset >= MaxColumnOffset ? MaxColumnOffset : offset);
    return ReEntry::Redraw;
}

ReEntry GotoEnd(Viewer& viewer) {
    ViewerState& s = viewer.State;
    s.ColumnOffset = 0;
    // This is negative for a short document until ClampTopLine makes it 0.
    s.TopLine = LastTopLine(viewer);
    ClampTopLine(viewer);
    return ReEntry::Redraw;
}

ReEntry PageUp(Viewer& viewer) {
    ViewerState& s = viewer.State;
    if (s.TopLine == 0) return ReEntry::MainLoop;
    s.TopLine -= PageLines;
    ClampTopLine(viewer);
    return ReEntry::Redraw;
}

ReEntry PageDown(Viewer& viewer) {
    ViewerState& s = viewer.State;
    // TopLine stays below MostLines, far from its type's end.
    s.TopLine += PageLines;
    ClampTopLine(viewer);
    return ReEntry::Redraw;
}

ReEntry LineUp(Viewer& viewer) {
    if (viewer.State.TopLine == 0) return ReEntry::MainLoop;
    const ReEntry drawn = ScrollBackOne(viewer);
    // Proceed means no command in the line took over, so only the status line needs refreshing;
    // otherwise that command's target is passed on.
    return drawn == ReEntry::Proceed ? ReEntry::UpdateStatus : drawn;
}

ReEntry LineDown(Viewer& viewer) {
    const ReEntry drawn = ScrollForwardOne(viewer);
    return drawn == ReEntry::Proceed ? ReEntry::UpdateStatus : drawn;
}

}  // namespace selfshow
