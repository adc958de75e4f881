#pragma once
// The painter: brings a terminal up to date with the PC's screen by sending
// only the cells that changed. Plain C++ with no runtime, so the native stub
// links it too.
#include <stddef.h>
#include <stdint.h>

#include "backends/screen/CellScreen.h"
#include "backends/screen/DisplaySize.h"
#include "backends/terminal/Colours.h"

namespace selfshow::terminal {

// Where painted bytes go once the buffer is full or a paint is done.
struct ByteSink {
    void* Context;
    void (*Write)(void* context, const uint8_t* bytes, size_t length);
};

class Painter {
public:
    void Start(ColourMode colours, bool utf8, const CodePage& page, ByteSink sink);
    // Forget what the terminal shows: the next paint clears it in the
    // screen's most common attribute and sends every other cell.
    void Invalidate();
    // A full-width window scroll, sent to the terminal with the scrolling
    // region, so that the next paint only sends the rows that came free.
    // It is held until the paint (or other output), which sends rows
    // outside the window in the pen it has first, and sets the pen for the
    // rows that came free before scrolling. Other windows are left to the paint.
    // With the fill attribute known, rows that come free need no paint when
    // the pen already has it.
    void Scroll(Window window, int lines, uint8_t fill) { ScrollRows(window, lines, true, fill); }
    void Scroll(Window window, int lines) { ScrollRows(window, lines, false, 0); }
    // Sends the cells that differ from what the terminal shows, then puts
    // the terminal cursor where the PC's is.
    void Paint(const CellScreen& screen);
    // Whether the terminal is exactly 80 columns wide and 25 rows high. In
    // a larger one only the 80 x 25 cells are painted and the rest keeps the
    // terminal's own colours: no erase reaches past them in a colour of
    // ours. Exactly 80 wide, a cursor left after the last column stands
    // where the PC's cursor in column 80 does.
    // With the title row in the window title (a terminal of 24 rows), rows
    // 1 to 24 of the PC fill the terminal, its bottom row standing where the
    // PC's does, and the text of row 0 goes to the window title instead.
    void SetSize(bool exactWidth, bool exactHeight, bool titleInWindowTitle = false) {
        ExactWidth = exactWidth;
        ExactHeight = exactHeight || titleInWindowTitle;
        const uint8_t firstRow = selfshow::FirstShownRow(titleInWindowTitle);
        if (firstRow != FirstRow) Invalidate();
        FirstRow = firstRow;
    }
    // The PC's first row that the terminal shows: 0, or 1 with the title row
    // in the window title.
    uint8_t FirstShownRow() const { return FirstRow; }
    // Raw bytes into the same stream, in order.
    void Put(const char* text);
    void Put(const uint8_t* bytes, size_t length);
    void Flush();
    // The pen and the cursor are no longer known (someone else wrote).
    void ForgetPen();
    // Whether bit 7 of an attribute is sent as blinking (SGR 5 over the
    // dark background, as the PC starts) or as the bright background.
    void SetBlinking(bool on);

private:
    static constexpr size_t Capacity = 32768;

    // The painter's own bytes; Put sends a held scroll first.
    void PutByte(uint8_t b);
    void PutRaw(const uint8_t* bytes, size_t length);
    void PutText(const char* text);
    void PutNumber(unsigned value);
    void PutGlyph(uint8_t ch);
    void MoveTo(uint8_t row, uint8_t column);
    // The shortest move from the cursor as it is, into out; its length.
    uint8_t MoveSequence(uint8_t row, uint8_t column, char (&out)[24]) const;
    bool LineFeedMoves() const;
    void SetPen(uint8_t attr);
    void ScrollRows(Window window, int lines, bool fillKnown, uint8_t fill);
    void SendScroll();
    void PaintRows(const CellScreen& screen, bool (&painted)[ScreenRows], bool outsideScroll, bool penOnly);
    bool CloseGap(const Cell* cells, uint8_t row, uint8_t column);
    void PaintRow(const CellScreen& screen, uint8_t row);
    void PaintWindowTitle(const CellScreen& screen);
    void ClearInCommonAttribute(const CellScreen& screen);
    void EraseScreen();
    int FirstChangedAttr(const Cell* cells, uint8_t row) const;
    bool Changed(const Cell* cells, uint16_t index) const;

    ColourMode Colours = ColourMode::Palette256;
    bool Utf8 = true;
    CodePage Page = Cp437;
    ByteSink Sink{};
    Cell Shown[ScreenCells];
    bool Known[ScreenCells];
    bool PenKnown = false;
    uint8_t Pen = 0;
    bool CursorKnown = false;
    bool WrapPending = false;  // the last column was written: the row is known, the column is not
    uint8_t CursorRow = 0, CursorColumn = 0;
    bool NeedsClear = true;
    bool Blinking = true;
    // The scrolling region in force; unknown until set, the whole terminal after a reset.
    bool RegionKnown = false;
    uint8_t RegionTop = 0, RegionBottom = 0xFF;
    bool ExactWidth = false, ExactHeight = false;
    uint8_t FirstRow = 0;
    SentTitle Title{};  // the title row as last sent in the window title
    // A scroll held for the paint; the shown cells have moved already.
    struct HeldScroll {
        bool Active;
        bool FillKnown;
        uint8_t Fill;
        uint8_t Top, Bottom;          // the window's rows
        uint8_t FreedTop, FreedBottom;  // the rows that came free
        int8_t Lines;
    };
    HeldScroll Held{};
    size_t Length = 0;
    uint8_t Buffer[Capacity];
};

}  // namespace selfshow::terminal
