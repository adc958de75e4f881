#include "render/Render.h"

namespace selfshow {

void ParseColour(Viewer& viewer, uint32_t& position) {
    const uint8_t high = viewer.Doc.Byte(position);
    const uint8_t low = viewer.Doc.Byte(position + 1);
    if (!IsHexDigit(high) || !IsHexDigit(low)) return;
    viewer.State.TextAttribute = HexByte(high, low);
    position += RowOf(CodeKind::Colour).Length - 1;
}

namespace {

enum class TildeCode : uint8_t { ShowTilde, Acted, CommandDone, Abandoned };

// Acts on the code whose tilde has just been read; position is at the byte
// after the tilde. ShowTilde: a tilde is to be shown in this column.
TildeCode ActOnCode(Viewer& viewer, uint32_t& position, ReEntry& abandon) {
    const CodeKind kind =
        ClassifyCode(viewer.Doc.Byte(position), viewer.Doc.Byte(position + 1));
    switch (kind) {
    case CodeKind::Command:
        abandon = DispatchCommand(viewer, position);
        return abandon == ReEntry::Proceed ? TildeCode::CommandDone : TildeCode::Abandoned;
    case CodeKind::Colour:
        ParseColour(viewer, position);
        return TildeCode::Acted;
    default:
        // The tilde is read already; a brace escape or a lone digit leaves
        // the byte behind it to be read as text.
        position += RowOf(kind).Length - 1;
        return RowOf(kind).TakesColumn ? TildeCode::ShowTilde : TildeCode::Acted;
    }
}

}  // namespace

ReEntry DrawLine(Viewer& viewer, uint32_t position) {
    ViewerState& s = viewer.State;
    if (s.QuitRequest) return ReEntry::Proceed;
    const uint8_t row = static_cast<uint8_t>(s.DrawRow);
    for (uint8_t column = 0; column < ScreenColumns; ++column) {
        VideoSetCursor(viewer, row, column);
        uint8_t shown;
        for (;;) {
            const uint8_t b = viewer.Doc.Byte(position++);
            if (b == CR || b == LF) return ReEntry::Proceed;
            if (b != Tilde) {
                shown = b;
                break;
            }
            ReEntry abandon = ReEntry::Proceed;
            const TildeCode code = ActOnCode(viewer, position, abandon);
            if (code == TildeCode::Abandoned) return abandon;
            if (code == TildeCode::ShowTilde) {
                shown = Tilde;
                break;
            }
            // A code takes no column. A command may have moved the cursor to
            // draw a bar; the line goes on in its own cell.
            if (code == TildeCode::CommandDone) VideoSetCursor(viewer, row, column);
        }
        if (!s.HideText) VideoWrite(viewer, shown, s.TextAttribute, 1);
    }
    return ReEntry::Proceed;
}

ReEntry DrawDocumentLine(Viewer& viewer, int32_t line) {
    uint32_t position = viewer.Doc.LineStart(static_cast<uint32_t>(line));
    // The skip counts raw bytes, codes included, and interprets none of them.
    for (uint16_t skipped = 0; skipped < static_cast<uint16_t>(viewer.State.ColumnOffset); ++skipped) {
        const uint8_t b = viewer.Doc.Byte(position++);
        if (b == CR || b == LF) return ReEntry::Proceed;
    }
    return DrawLine(viewer, position);
}

}  // namespace selfshow
