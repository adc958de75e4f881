// Go to line: N asks for a line number, counted from 1, and shows that line
// in row 1.
#include "locate/Locate.h"
#include "locate/Prompt.h"

namespace selfshow {

namespace {

constexpr uint8_t LineNumberCells = 4;

constexpr bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }

// Spaces: no digit read yet; Digits: one or more read.
enum class NumberScan : uint8_t { Spaces, Digits };

}  // namespace

LineNumber ParseLineNumber(const uint8_t* text) {
    constexpr LineNumber Invalid{false, 0};
    NumberScan state = NumberScan::Spaces;
    uint16_t value = 0;
    for (uint8_t cell = 0; cell < LineNumberCells; ++cell) {
        const uint8_t b = text[cell];
        switch (state) {
        case NumberScan::Spaces:
            // Up to three leading spaces; a fourth leaves no cell for a digit.
            if (b == ' ' && cell < LineNumberCells - 1) continue;
            if (!IsDigit(b)) return Invalid;
            state = NumberScan::Digits;
            break;
        case NumberScan::Digits:
            // Whatever follows the ending space is not read.
            if (b == ' ' || b == 0) return LineNumber{true, value};
            if (!IsDigit(b)) return Invalid;
            break;
        }
        value = static_cast<uint16_t>(value * 10 + (b - '0'));
    }
    return LineNumber{true, value};  // the fourth cell held a digit
}

ReEntry GotoLine(Viewer& viewer) {
    ViewerState& s = viewer.State;
    if (!AskOnStatusRow(viewer, LineNumberPrompt, LineNumberColumn, FieldView(s.LineNumberField)))
        return ReEntry::Redraw;
    const LineNumber number = ParseLineNumber(s.LineNumberField.Text);
    if (!number.Valid || number.Value > viewer.Doc.RealLines()) return ReEntry::Redraw;
    // Neither clamped nor moved sideways: the next paging key clamps.
    s.TopLine = static_cast<int16_t>(number.Value == 0 ? 0 : number.Value - 1);
    return ReEntry::Redraw;
}

}  // namespace selfshow
