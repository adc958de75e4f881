// Embedded commands: the ~/ codes a document uses to drive the viewer while
// its lines are drawn. Each either lets the line go on or names the re-entry
// point the abandoned pass continues at.
#include "actions/Actions.h"
#include "bars/Bars.h"
#include "platform/Keys.h"
#include "render/Render.h"

namespace selfshow {

namespace {

constexpr uint8_t Hidden = 0xFF;
constexpr uint8_t QuitRequested = 0xFF;

// ~/H and ~/F: the bar's text is blanked first; without a `{` the byte behind
// the letter is lost and the blank text waits for the bar's next drawing.
bool TakeBarText(const DocumentImage& doc, uint32_t& position, uint8_t* text, uint16_t cells) {
    for (uint16_t i = 0; i < cells; ++i) text[i] = ' ';
    if (!TakeOpeningBrace(doc, position)) return false;
    TakeArgument(doc, position, text, cells);
    return true;
}

void SetTitle(Viewer& viewer, uint32_t& position) {
    if (TakeBarText(viewer.Doc, position, viewer.State.HeaderLine, HeaderLineSize)) DrawHeader(viewer);
}

void SetKeySummary(Viewer& viewer, uint32_t& position) {
    if (TakeBarText(viewer.Doc, position, viewer.State.StatusLine, FiguresOf(viewer.Doc.Layout).KeySummaryCells))
        DrawFooter(viewer);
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
ReEntry RunDocumentCommand(Viewer& viewer, uint32_t& position) {
    ViewerState& s = viewer.State;
    if (s.CommandRunSinceKey || MovingCommandsHeld(viewer)) {
        if (TakeOpeningBrace(viewer.Doc, position)) SkipArgument(viewer.Doc, position);
        return ReEntry::Proceed;
    }
    // Without a brace nothing runs: that ~/X only goes to the top, like ~/T.
    if (viewer.Doc.Byte(position) == OpenBrace) s.CommandRunSinceKey = 1;
    RunCommand(viewer, position);
    return ReEntry::GotoTop;
}

// ~/{text}: the text goes into SearchField and the search starts one line on.
ReEntry StringJump(Viewer& viewer, uint32_t& position) {
    ViewerState& s = viewer.State;
    const uint16_t kept = TakeArgument(viewer.Doc, position, s.SearchField.Text, s.SearchField.Capacity);
    s.SearchField.Text[kept] = 0;
    s.TopLine = s.TopLine + 1;
    return ReEntry::DoSearch;
}

}  // namespace

ReEntry DispatchCommand(Viewer& viewer, uint32_t& position) {
    ViewerState& s = viewer.State;
    const uint8_t byte = viewer.Doc.Byte(position + 1);
    position += RowOf(CodeKind::Command).Length - 1;
    const CommandCode* command = FindCommand(byte);
    if (!command) return ReEntry::Proceed;
    // While the redraw cycle holds the moving commands, they are consumed
    // with their arguments and do nothing.
    if (command->MovesView && MovingCommandsHeld(viewer)) {
        if (command->Argument == ArgumentKind::Direct) SkipArgument(viewer.Doc, position);
        return ReEntry::Proceed;
    }
    switch (command->Id) {
    case CommandId::ScrollBack: return ReEntry::ScrollBackThenRedraw;
    case CommandId::ScrollForward: return ReEntry::ScrollForwardThenRedraw;
    case CommandId::GotoTop: return ReEntry::GotoTop;
    case CommandId::ScrollOnTimer: s.ScrollRequest = ScrollForward; break;
    case CommandId::ScrollBackOnTimer: s.ScrollRequest = ScrollBackward; break;
    case CommandId::TopAfterPass: s.ScrollRequest = ScrollToTop; break;
    case CommandId::Quit: s.QuitRequest = QuitRequested; break;
    case CommandId::HideText: s.HideText = Hidden; break;
    case CommandId::ShowText: s.HideText = 0; break;
    case CommandId::Pause: return Pause(viewer);
    case CommandId::Run: return RunDocumentCommand(viewer, position);
    case CommandId::Title: SetTitle(viewer, position); break;
    case CommandId::KeySummary: SetKeySummary(viewer, position); break;
    case CommandId::RestrictKeys: s.KeysRestricted = 1; break;
    case CommandId::ReleaseKeys: s.KeysRestricted = 0; break;
    case CommandId::JumpToLabel: s.PendingLabel = byte; break;
    case CommandId::JumpToText: return StringJump(viewer, position);
    }
    return ReEntry::Proceed;
}

}  // namespace selfshow
