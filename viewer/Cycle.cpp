// Start-up, the redraw cycle, key reading and dispatch, and the orderly end.
#include "bars/Bars.h"
#include "render/Render.h"
#include "viewer/KeyDispatch.h"

namespace selfshow {

namespace {

struct DispatchKey {
    uint8_t Index;
    uint8_t Label;  // for index 0: "1" to "9", "0"
};

bool IsLetterS(uint8_t ch) { return ch == 'S' || ch == 's'; }

DispatchKey ReadKey(Viewer& viewer) {
    for (;;) {
        const Key key = viewer.Pc->ReadKeyboard();
        if (IsLetterS(key.Char)) {
            viewer.State.Video.DirectVideo ^= 1;
            continue;
        }
        const uint8_t index = DispatchIndexOf(key.Scan);
        if (index != LabelKeysIndex) return DispatchKey{index, 0};
        if (key.Scan >= Scan::F1 && key.Scan <= Scan::F9)
            return DispatchKey{LabelKeysIndex, static_cast<uint8_t>('1' + (key.Scan - Scan::F1))};
        if (key.Scan == Scan::F10) return DispatchKey{LabelKeysIndex, '0'};
    }
}

ReEntry StartUp(Viewer& viewer) {
    ViewerState& s = viewer.State;
    const uint8_t mode = viewer.Pc->GetVideoMode();
    if (mode != VideoMode::Monochrome) {
        s.Video.VideoSegment = ColourSegment;
        s.Video.CrtStatusPort = ColourStatusPort;
        if (mode != VideoMode::Grey80 && mode != VideoMode::Colour80) {
            viewer.Pc->DisplayString(WrongModeMessage);
            viewer.Pc->EndProgram(0);
        }
    }
    AllowBlinking(viewer, false);
    s.TopLine = 0;
    return ReEntry::Restart;
}

void Restart(Viewer& viewer) {
    if (viewer.Doc.DocumentLength == 0 || viewer.Doc.Byte(viewer.Doc.TextStart) != Tilde) return;
    uint32_t position = viewer.Doc.TextStart + 1;
    ParseColour(viewer, position);
}

ReEntry MainLoop(Viewer& viewer) {
    ViewerState& s = viewer.State;
    if (s.QuitRequest) return ReEntry::Quit;
    if (s.PendingLabel) {
        const uint8_t label = s.PendingLabel;
        s.PendingLabel = 0;
        s.ScrollRequest = ScrollNone;
        return GotoLabel(viewer, label);
    }
    if (s.ScrollRequest == ScrollForward) return AutoScroll(viewer, false);
    if (s.ScrollRequest == ScrollBackward) return AutoScroll(viewer, true);
    if (s.ScrollRequest == ScrollToTop) {
        s.ScrollRequest = ScrollNone;
        return ReEntry::GotoTop;
    }
    for (;;) {
        const DispatchKey key = ReadKey(viewer);
        StartKeylessRun(viewer);
        if (key.Index != UpIndex) s.HideText = 0;
        if (s.KeysRestricted && key.Index != LabelKeysIndex && key.Index != EscIndex) continue;
        if (key.Index == LabelKeysIndex) return GotoLabel(viewer, key.Label);
        return HandlerOf(key.Index)(viewer);
    }
}

void Quit(Viewer& viewer) {
    viewer.Pc->ScrollDown(0, StatusRowWindow, ExitStatusAttribute);
    VideoSetCursor(viewer, LastTextRow, 0);
    AllowBlinking(viewer, true);
    viewer.Pc->EndProgram(0);
}

// Where a drawing pass leads: on when it finished, else where a command sent it.
ReEntry After(ReEntry drawn, ReEntry next) { return drawn == ReEntry::Proceed ? next : drawn; }

// Commands can send the cycle round for ever without a key: a ~/D on the last
// page, a ~/T on the first, lines that push each other back and forth. A run
// of passes without a key asked for therefore ends after a bound taken
// from the document: a pass for every line the view can move over (a run of
// ~/D or ~/U lines, a search stepping through its matches), one for every
// anchor a label can jump to, and two pages' worth of steps for a line
// pushing itself off a page. Then the page is drawn once more with the moving
// commands held, and MainLoop reads a key. The bound stays low because every
// pass redraws. Timed scrolling asks for a key between its steps, so a run
// that passes through one of its steps is no endless cycle and starts afresh.
bool StartsPass(ReEntry next) {
    return next == ReEntry::Redraw || next == ReEntry::ScrollBackThenRedraw ||
           next == ReEntry::ScrollForwardThenRedraw;
}

// Every ~# in the text, whatever follows: at least as many as the anchors.
uint32_t AnchorsAtMost(const DocumentImage& doc) {
    uint32_t anchors = 0;
    const uint32_t end = doc.TextStart + doc.DocumentLength;
    for (uint32_t at = doc.TextStart; at + 1 < end; ++at)
        if (doc.Byte(at) == Tilde && doc.Byte(at + 1) == AnchorMark) ++anchors;
    return anchors;
}

uint32_t AtMostLongestRun(uint32_t passes) { return passes < LongestRun ? passes : LongestRun; }

bool RunIsTooLong(Viewer& viewer, uint16_t passes) {
    const uint32_t lineRoom = uint32_t{viewer.Doc.LineCount} + PushOffPasses;
    if (passes < AtMostLongestRun(lineRoom)) return false;
    // The anchors are counted once, the first time a run outlasts the lines'
    // share: most documents never get here, and the text never changes.
    uint16_t& bound = viewer.State.LongestKeylessRun;
    if (bound == 0) bound = static_cast<uint16_t>(AtMostLongestRun(lineRoom + AnchorsAtMost(viewer.Doc)));
    return passes >= bound;
}

ReEntry CountPass(Viewer& viewer, ReEntry pass) {
    ViewerState& s = viewer.State;
    if (s.PassesSinceKey == PassesHeld) return pass;
    s.PassesSinceKey = static_cast<uint16_t>(s.PassesSinceKey + 1);
    if (!RunIsTooLong(viewer, s.PassesSinceKey)) return pass;
    // The requests the cycle raised go with it, so that MainLoop reads a key.
    s.PassesSinceKey = PassesHeld;
    s.ScrollRequest = ScrollNone;
    s.PendingLabel = 0;
    return ReEntry::Redraw;
}

}  // namespace

void AllowBlinking(Viewer& viewer, bool on) {
    if (viewer.State.DisplayFlags & BrightBackgroundsFlag) viewer.Pc->SetBlinking(on);
}

ReEntry HomeKey(Viewer&) { return ReEntry::GotoTop; }
ReEntry EndViewer(Viewer&) { return ReEntry::Quit; }
ReEntry AutoScrollForwardKey(Viewer& viewer) { return AutoScroll(viewer, false); }
ReEntry AutoScrollBackwardKey(Viewer& viewer) { return AutoScroll(viewer, true); }

void InitViewer(Viewer& viewer, Platform& pc, const DocumentImage& doc, const StoredSettings& settings,
                uint16_t codePage) {
    viewer.Pc = &pc;
    viewer.Doc = doc;
    viewer.State = ViewerState{};
    ViewerState& s = viewer.State;
    s.TextAttribute = settings.TextAttribute;
    s.Video.VideoSegment = MonochromeSegment;
    s.Video.CrtStatusPort = MonochromeStatusPort;
    for (size_t i = 0; i < HeaderLineSize; ++i) s.HeaderLine[i] = settings.HeaderLine[i];
    for (size_t i = 0; i < StatusLineSize; ++i) s.StatusLine[i] = settings.StatusLine[i];
    s.CodePageIndex = static_cast<uint8_t>(CodePageIndex(codePage));
    s.DisplayFlags = settings.DisplayFlags;
}

ReEntry DrawPage(Viewer& viewer) {
    ViewerState& s = viewer.State;
    s.DrawRow = FirstTextRow;
    int32_t line = s.TopLine;
    for (uint8_t row = 0; row < PageLines; ++row) {
        if (!viewer.Doc.IsRealLine(line)) break;
        const ReEntry drawn = DrawDocumentLine(viewer, line);
        if (drawn != ReEntry::Proceed) return drawn;
        ++line;
        ++s.DrawRow;
    }
    return ReEntry::Proceed;
}

void StartKeylessRun(Viewer& viewer) {
    viewer.State.PassesSinceKey = 0;
    viewer.State.CommandRunSinceKey = 0;
}

ReEntry GotoTop(Viewer& viewer) {
    viewer.State.ColumnOffset = 0;
    viewer.State.TopLine = 0;
    return ReEntry::Restart;
}

void RunViewer(Viewer& viewer) {
    ReEntry next = StartUp(viewer);
    // The redraw that ends a one-line scroll command is part of that
    // command's pass, so a line pushing the view on costs one pass a step.
    bool redrawEndsScroll = false;
    for (;;) {
        if (StartsPass(next) && !redrawEndsScroll) next = CountPass(viewer, next);
        redrawEndsScroll = false;
        switch (next) {
        case ReEntry::Restart:
            Restart(viewer);
            next = ReEntry::Redraw;
            break;
        case ReEntry::Redraw:
            ClearTextArea(viewer);
            next = After(DrawPage(viewer), ReEntry::UpdateStatus);
            break;
        case ReEntry::UpdateStatus:
            UpdateStatusLine(viewer);
            next = ReEntry::MainLoop;
            break;
        case ReEntry::MainLoop:
            next = MainLoop(viewer);
            break;
        case ReEntry::GotoTop:
            next = GotoTop(viewer);
            break;
        case ReEntry::ScrollBackThenRedraw:
            next = After(ScrollBackOne(viewer), ReEntry::Redraw);
            redrawEndsScroll = next == ReEntry::Redraw;
            break;
        case ReEntry::ScrollForwardThenRedraw:
            next = After(ScrollForwardOne(viewer), ReEntry::Redraw);
            redrawEndsScroll = next == ReEntry::Redraw;
            break;
        case ReEntry::DoSearch:
            next = DoSearch(viewer);
            break;
        case ReEntry::Proceed:  // a handler that finished without naming a point
            next = ReEntry::MainLoop;
            break;
        case ReEntry::Quit:
            Quit(viewer);
        }
    }
}

}  // namespace selfshow
