// Embedded commands: the ~/ codes a document uses to drive the viewer while
// its lines are drawn. Each either lets the line go on or names the re-entry
// point the abandoned pass continues at.
#include "actions/Actions.h"
#include "bars/Bars.h"
#include "platform/Keys.h"
#include "render/Render.h"

namespace selfshow {

namespace {

constexpr uint8_t OpenBrace = '{';
constexpr uint8_t CloseBrace = '}';
constexpr uint8_t Hidden = 0xFF;
constexpr uint8_t QuitRequested = 0xFF;

bool EndsArgument(uint8_t b) { return b == CloseBrace || b == CR; }

// Copies an argument from position up to its `}` or CR into target, keeping
// at most capacity bytes, and consumes the rest up to and including the
// terminator. Returns the number of bytes kept. An argument is raw: tildes
// start no code and an LF does not end it. Every line of a valid image ends
// in CR, so the scan ends; the count keeps it inside one segment regardless.
uint16_t TakeArgument(const DocumentImage& doc, uint16_t& position, uint8_t* target, uint16_t capacity) {
    uint16_t kept = 0;
    for (uint32_t read = 0; read < SegmentSize; ++read) {
        const uint8_t b = doc.Byte(position++);
        if (EndsArgument(b)) break;
        if (kept < capacity) target[kept++] = b;
    }
    return kept;
}

void SkipArgument(const DocumentImage& doc, uint16_t& position) { TakeArgument(doc, position, nullptr, 0); }

// ~/H and ~/F: the bar's text is blanked first; without a `{` the byte behind
// the letter is lost and the blank text waits for the bar's next drawing.
bool TakeBarText(const DocumentImage& doc, uint16_t& position, uint8_t* text, uint16_t cells) {
    for (uint16_t i = 0; i < cells; ++i) text[i] = ' ';
    if (doc.Byte(position++) != OpenBrace) return false;
    TakeArgument(doc, position, text, cells);
    return true;
}

void SetTitle(Viewer& viewer, uint16_t& position) {
    if (TakeBarText(viewer.Doc, position, viewer.State.HeaderLine, HeaderLineSize)) DrawHeader(viewer);
}

void SetKeySummary(Viewer& viewer, uint16_t& position) {
    if (TakeBarText(viewer.Doc, position, viewer.State.StatusLine, KeySummaryCells)) DrawFooter(viewer);
}

// ~/W: keys typed ahead do not count; Esc ends the viewer.
ReEntry Pause(Viewer& viewer) {
    Platform& pc = *viewer.Pc;
    Key waiting{};
    while (pc.TestKeyboard(waiting)) (void)pc.ReadKeyboard();
    return pc.ReadKeyboard().Char == Char::Esc ? ReEntry::Quit : ReEntry::Proceed;
}

// ~/X{command}: once a command has run, no other runs until the main loop or
// timed scrolling next asks for a key; until then the code only consumes its
// argument, so that a command on the first page cannot run again from its own
// redraw.
ReEntry RunDocumentCommand(Viewer& viewer, uint16_t& position) {
    ViewerState& s = viewer.State;
    if (s.CommandRunSinceKey || MovingCommandsHeld(viewer)) {
        if (viewer.Doc.Byte(position++) == OpenBrace) SkipArgument(viewer.Doc, position);
        return ReEntry::Proceed;
    }
    // Without a brace nothing runs: that ~/X only goes to the top, like ~/T.
    if (viewer.Doc.Byte(position) == OpenBrace) s.CommandRunSinceKey = 1;
    RunCommand(viewer, position);
    return ReEntry::GotoTop;
}

// ~/{text}: the text goes into SearchField and the search starts one line on.
ReEntry StringJump(Viewer& viewer, uint16_t& position) {
    ViewerState& s = viewer.State;
    if (MovingCommandsHeld(viewer)) {
        SkipArgument(viewer.Doc, position);
        return ReEntry::Proceed;
    }
    const uint16_t kept = TakeArgument(viewer.Doc, position, s.SearchField.Text, s.SearchField.Capacity);
    s.SearchField.Text[kept] = 0;
    s.TopLine = static_cast<int16_t>(s.TopLine + 1);
    return ReEntry::DoSearch;
}

// Commands that move the view, jump, or ask for a move once the pass is
// over. While the redraw cycle holds them, they are consumed and do nothing.
bool MovesTheView(uint8_t command) {
    switch (command) {
    case 'U': case 'D': case 'T': case 'S': case 'B': case 'Z': return true;
    default: return command >= '0' && command <= '9';
    }
}

}  // namespace

bool TakesArgument(uint8_t command) { return command == 'H' || command == 'F' || command == 'X'; }

ReEntry DispatchCommand(Viewer& viewer, uint16_t& position) {
    ViewerState& s = viewer.State;
    const uint8_t command = viewer.Doc.Byte(static_cast<uint16_t>(position + 1));
    position = static_cast<uint16_t>(position + 2);
    if (MovesTheView(command) && MovingCommandsHeld(viewer)) return ReEntry::Proceed;
    switch (command) {
    case 'U': return ReEntry::ScrollBackThenRedraw;
    case 'D': return ReEntry::ScrollForwardThenRedraw;
    case 'T': return ReEntry::GotoTop;
    case 'S': s.ScrollRequest = ScrollForward; break;
    case 'B': s.ScrollRequest = ScrollBackward; break;
    case 'Z': s.ScrollRequest = ScrollToTop; break;
    case 'Q': s.QuitRequest = QuitRequested; break;
    case 'O': s.HideText = Hidden; break;
    case 'N': s.HideText = 0; break;
    case 'W': return Pause(viewer);
    case 'X': return RunDocumentCommand(viewer, position);
    case 'H': SetTitle(viewer, position); break;
    case 'F': SetKeySummary(viewer, position); break;
    case 'P': s.KeysRestricted = 1; break;
    case 'R': s.KeysRestricted = 0; break;
    case OpenBrace: return StringJump(viewer, position);
    default:
        if (command >= '0' && command <= '9') s.PendingLabel = command;
        // Any other byte, a CR or a lowercase letter included, is consumed and ignored.
        break;
    }
    return ReEntry::Proceed;
}

}  // namespace selfshow
