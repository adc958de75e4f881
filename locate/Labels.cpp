// Label jumps: F1-F10 and the ~/0-~/9 commands move the view to the next
// anchor ~# with the label character.
#include "locate/Locate.h"
#include "locate/Passes.h"
#include "codes/Codes.h"

namespace selfshow {

namespace {

// The anchor scan's states: what the bytes read so far may begin.
enum class AnchorScan : uint8_t { Text, AfterTilde, AfterMark };

}  // namespace

bool ScanLineForLabel(const DocumentImage& doc, uint8_t label, uint32_t position, uint32_t& after) {
    AnchorScan state = AnchorScan::Text;
    for (;;) {
        const uint8_t b = doc.Byte(position++);
        if (b == CR) return false;
        switch (state) {
        case AnchorScan::Text:
            if (b == Tilde) state = AnchorScan::AfterTilde;
            break;
        case AnchorScan::AfterTilde:
            // A second tilde makes a literal pair; it opens nothing.
            state = b == AnchorMark ? AnchorScan::AfterMark : AnchorScan::Text;
            break;
        case AnchorScan::AfterMark:
            if (b == label) {
                after = position;
                return true;
            }
            // A tilde in the label's place may itself open an anchor.
            state = b == Tilde ? AnchorScan::AfterTilde : AnchorScan::Text;
            break;
        }
    }
}

ReEntry GotoLabel(Viewer& viewer, uint8_t label) {
    ViewerState& s = viewer.State;
    const DocumentImage& doc = viewer.Doc;
    uint32_t after = 0;
    auto scan = [&](uint32_t, uint32_t position) { return ScanLineForLabel(doc, label, position, after); };
    // Starting one byte behind ColumnOffset passes over the anchor the view
    // stands at, so repeated presses cycle through all anchors of the label.
    const uint32_t firstOffset = uint32_t{static_cast<uint16_t>(s.ColumnOffset)} + 1;
    const int32_t line = ScanPasses(doc, s.TopLine, firstOffset, scan);
    if (line < 0) return ReEntry::Redraw;
    // The tilde's offset in its line, taken as a 16-bit column offset.
    const uint32_t tilde = after - 3;
    s.ColumnOffset = static_cast<int16_t>(static_cast<uint16_t>(tilde - doc.LineStart(static_cast<uint32_t>(line))));
    s.TopLine = line;
    return ReEntry::Redraw;
}

}  // namespace selfshow
