// Go to line: N asks for a line number, counted from 1, and shows that line
// in row 1.
#include "locate/Locate.h"
#include "locate/Prompt.h"

namespace selfshow {

namespace {


constexpr bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Spaces: no digit read yet; Digits: one or more read.
enum class NumberScan : uint8_t { Spaces, Digits };

}  // namespace

LineNumber ParseLineNumber(const uint8_t* text, uint8_t cells) {
    constexpr LineNumber Invalid{false, 0};
    NumberScan state = NumberScan::Spaces;
    uint32_t value = 0;
    for (uint8_t cell = 0; cell < cells; ++cell) {
        const uint8_t b = text[cell];
        switch (state) {
        case NumberScan::Spaces:
            // Leading spaces up to the last cell, which leaves no cell for a digit.
            if (b == ' ' && cell + 1 < cells) continue;
            if (!IsDigit(b)) return Invalid;
            state = NumberScan::Digits;
            break;
        case NumberScan::Digits:
            // Whatever follows the ending space is not read.
            if (b == ' ' || b == 0) return LineNumber{true, value};
            if (!IsDigit(b)) return Invalid;
            break;
        }
        value = value * 10 + uint32_t(b - '0');
    }
    return LineNumber{true, value};  // the last cell held a digit
}

ReEntry GotoLine(Viewer& viewer) {
    ViewerState& s = viewer.State;
    const uint8_t cells = FiguresOf(viewer.Doc.Layout).LineNumberCells;
    if (!AskOnStatusRow(viewer, LineNumberPrompt, LineNumberColumn, FieldView(s.LineNumberField, cells)))
        return ReEntry::Redraw;
    const LineNumber number = ParseLineNumber(s.LineNumberField.Text, cells);
    if (!number.Valid || number.Value > viewer.Doc.RealLines()) return ReEntry::Redraw;
    // Neither clamped nor moved sideways: the next paging key clamps.
    s.TopLine = static_cast<int32_t>(number.Value == 0 ? 0 : number.Value - 1);
    return ReEntry::Redraw;
}

}  // namespace selfshow
