#pragma once
// The viewer's one state record and the re-entry points of its redraw cycle:
// what every subsystem of the viewer reads and changes.
#include "document/DocumentImage.h"
#include "platform/Platform.h"
#include "platform/VideoCall.h"

namespace selfshow {

// Where the redraw cycle continues. Every handler, locating operation and
// abandoning command ends by naming one of these; RunViewer's dispatch loop
// takes it from there, so nothing of an abandoned pass is left on the stack.
enum class [[nodiscard]] ReEntry : uint8_t {
    Proceed,             // not a re-entry point: the line (or operation) goes on
    Restart,             // re-apply the leading colour code, then Redraw
    Redraw,              // clear the text area, draw the title bar and the page
    UpdateStatus,        // Row and Col into the status line, draw it
    MainLoop,            // act on a pending request, else read a key
    GotoTop,             // ColumnOffset and TopLine 0, then Restart
    Quit,                // end the viewer
    ScrollBackThenRedraw,     // the ~/U command: ScrollBackOne, then Redraw
    ScrollForwardThenRedraw,  // the ~/D command: ScrollForwardOne, then Redraw
    DoSearch,            // the ~/{text} command: search, then Redraw
};

// An input field: Capacity text bytes and the terminator NUL behind them,
// which the editor never writes. The text is the bytes before the first NUL.
template <uint8_t N>
struct InputField {
    static constexpr uint8_t Capacity = N;
    uint8_t Text[N + 1];
};

// How the editor sees any field.
struct FieldView {
    uint8_t Capacity;
    uint8_t* Text;  // Capacity + 1 bytes
    template <uint8_t N>
    explicit FieldView(InputField<N>& field) : Capacity(N), Text(field.Text) {}
    // The first cells of a wider field; the NUL behind them stays.
    template <uint8_t N>
    FieldView(InputField<N>& field, uint8_t cells) : Capacity(cells <= N ? cells : N), Text(field.Text) {}
};

constexpr uint8_t ScrollNone = 0x00;
constexpr uint8_t ScrollForward = 0x01;
constexpr uint8_t ScrollBackward = 0xFF;
constexpr uint8_t ScrollToTop = 0xFE;

struct ViewerState {
    int32_t TopLine;       // the line shown in row 1
    int16_t ColumnOffset;  // raw bytes skipped at the start of every shown line
    uint16_t DrawRow;      // the row DrawLine writes
    uint8_t TextAttribute; // attribute of document text; colour codes change it for good

    uint8_t ScrollRequest;        // ScrollNone, ScrollForward, ScrollBackward, ScrollToTop
    uint8_t QuitRequest;          // FFh once a ~/Q has been drawn
    uint8_t HideText;             // FFh: characters are not written
    uint8_t PendingLabel;         // a label character from ~/0..~/9, 0 for none
    uint8_t KeysRestricted;       // 1: only F1-F10 and Esc reach their handlers
    uint8_t AutoScrollDirection;  // 0 forward, 1 backward
    uint8_t InsertMode;           // 1: the input field inserts

    // Direct video output: DirectVideo, the segment, the status port.
    VideoRoute Video;

    // The bars: the title bar shows bytes 0-79, the status line bytes 0-79.
    uint8_t HeaderLine[HeaderLineSize];
    uint8_t StatusLine[StatusLineSize];

    // The prompts' fields last for the whole run.
    uint16_t SearchLength;  // length of the search text when last measured
    InputField<63> SearchField;
    InputField<LargeFigures.LineNumberCells> LineNumberField;  // the layout's LineNumberCells of it
    InputField<64> FileNameField;

    // Cycle breaking: drawing passes since the reader was last asked for a
    // key, and whether a document command has run since then.
    uint16_t PassesSinceKey;
    uint8_t CommandRunSinceKey;
    uint16_t LongestKeylessRun;  // the bound on PassesSinceKey; 0 until a run first needs it

    // The document's code page, as its place in CodePageNumbers (0: 437): what
    // the fields take and how search folds capitals and small letters.
    uint8_t CodePageIndex;
    // The document's display flags (BrightBackgroundsFlag), as its file records them.
    uint8_t DisplayFlags;
};

struct Viewer {
    Platform* Pc;
    DocumentImage Doc;
    ViewerState State;
};

// Cycle breaking: a run of passes held at its bound keeps this count until
// the reader is next asked for a key.
constexpr uint16_t PassesHeld = 0xFFFF;

// While set, the commands that move the view or jump do nothing: the redraw
// cycle holds them to end a run of passes that never comes back to a key.
inline bool MovingCommandsHeld(const Viewer& viewer) { return viewer.State.PassesSinceKey == PassesHeld; }

// A document that asks for bright backgrounds has the PC's blinking off
// while it shows: off at start, on again while a command runs and once the
// viewer ends. Any other document leaves the PC's blinking as it is.
void AllowBlinking(Viewer& viewer, bool on);

// The route of VideoCall for this viewer.
inline void VideoSetCursor(Viewer& viewer, uint8_t row, uint8_t column) {
    VideoSetCursor(*viewer.Pc, viewer.State.Video, row, column);
}
inline void VideoWrite(Viewer& viewer, uint8_t ch, uint8_t attr, uint16_t count) {
    VideoWrite(*viewer.Pc, viewer.State.Video, ch, attr, count);
}

}  // namespace selfshow
