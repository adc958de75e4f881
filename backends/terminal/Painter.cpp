#include "backends/terminal/Painter.h"

#include "platform/CodePage.h"

namespace selfshow::terminal {

namespace {

// Rewriting a few unchanged cells costs less than a cursor move around them.
constexpr uint8_t LongestRewrittenGap = 4;
// Erase in line (3 bytes) pays off once it replaces this many blank cells.
constexpr uint8_t ShortestErasedTail = 4;

// Perceived brightness, for choosing reverse video on a monochrome terminal.
unsigned Brightness(uint8_t colour) {
    const uint32_t rgb = PcColourRgb[colour];
    return 2 * (rgb >> 16 & 0xFF) + 5 * (rgb >> 8 & 0xFF) + (rgb & 0xFF);
}

struct MonochromePen {
    bool Reverse, Bold, Blink;
};

MonochromePen MonochromeOf(uint8_t attr, bool blinking) {
    const uint8_t fg = attr & 0x0F, bg = ShownBackground(attr, blinking);
    const bool reverse = Brightness(bg) > Brightness(fg);
    return MonochromePen{reverse, !reverse && (fg & 0x08) != 0, ShownBlinking(attr, blinking)};
}

// A short escape sequence built in place.
struct Sequence {
    char Text[24];
    uint8_t Length = 0;

    void Add(char c) { Text[Length++] = c; }
    void Add(const char* text) {
        while (*text) Add(*text++);
    }
    void Number(unsigned value) {
        char digits[6];
        uint8_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (n) Add(digits[--n]);
    }
};

// CUP (ECMA-48 8.3.21): 1-based row and column, defaults omitted.
Sequence CursorPositionSequence(uint8_t row, uint8_t column) {
    Sequence s;
    s.Add("\x1b[");
    if (row || column) s.Number(row + 1u);
    if (column) {
        s.Add(';');
        s.Number(column + 1u);
    }
    s.Add('H');
    return s;
}

// CUF (ECMA-48 8.3.20) after an optional prefix (CR, CR LF).
Sequence ForwardSequence(const char* prefix, uint8_t columns) {
    Sequence s;
    s.Add(prefix);
    if (columns == 0) return s;
    s.Add("\x1b[");
    if (columns > 1) s.Number(columns);
    s.Add('C');
    return s;
}

}  // namespace

void Painter::Start(ColourMode colours, bool utf8, const CodePage& page, ByteSink sink) {
    Colours = colours;
    Utf8 = utf8;
    Page = page;
    Sink = sink;
    Length = 0;
    Invalidate();
}

void Painter::Invalidate() {
    Held.Active = false;  // the clear wipes what it would have moved
    for (bool& known : Known) known = false;
    Title.Forget();
    NeedsClear = true;
    ForgetPen();
}

void Painter::SetBlinking(bool on) {
    if (on == Blinking) return;
    Blinking = on;
    // Cells with bit 7 look different now; the pen's SGR may say either.
    for (uint16_t i = 0; i < ScreenCells; ++i)
        if (Blinks(Shown[i].Attr)) Known[i] = false;
    PenKnown = false;
}

void Painter::ForgetPen() {
    SendScroll();
    PenKnown = false;
    CursorKnown = false;
    WrapPending = false;
    RegionKnown = false;
}

void Painter::Flush() {
    SendScroll();
    if (Length && Sink.Write) Sink.Write(Sink.Context, Buffer, Length);
    Length = 0;
}

void Painter::PutByte(uint8_t b) {
    if (Length == Capacity) Flush();
    Buffer[Length++] = b;
}

void Painter::Put(const uint8_t* bytes, size_t length) {
    SendScroll();
    for (size_t i = 0; i < length; ++i) PutByte(bytes[i]);
}

void Painter::Put(const char* text) {
    SendScroll();
    while (*text) PutByte(static_cast<uint8_t>(*text++));
}

void Painter::PutNumber(unsigned value) {
    Sequence s;
    s.Number(value);
    for (uint8_t i = 0; i < s.Length; ++i) PutByte(static_cast<uint8_t>(s.Text[i]));
}

void Painter::PutRaw(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; ++i) PutByte(bytes[i]);
}

void Painter::PutText(const char* text) {
    while (*text) PutByte(static_cast<uint8_t>(*text++));
}

void Painter::PutGlyph(uint8_t ch) {
    if (!Utf8) {
        PutByte(AsciiStandIn(ch, Page));
        return;
    }
    char utf8[3];
    const int length = EncodeUtf8(Page.Glyph(ch), utf8);
    PutRaw(reinterpret_cast<const uint8_t*>(utf8), static_cast<size_t>(length));
}

void Painter::MoveTo(uint8_t row, uint8_t column) {
    if (CursorKnown && !WrapPending && CursorRow == row && CursorColumn == column) return;
    char move[24];
    const uint8_t length = MoveSequence(row, column, move);
    PutRaw(reinterpret_cast<const uint8_t*>(move), length);
    CursorKnown = true;
    WrapPending = false;
    CursorRow = row;
    CursorColumn = column;
}

bool Painter::LineFeedMoves() const {
    // LF only where it cannot scroll: not on the region's bottom row nor the screen's last.
    return CursorKnown && RegionKnown && CursorRow + 1 < ScreenRows && CursorRow != RegionBottom;
}

uint8_t Painter::MoveSequence(uint8_t row, uint8_t column, char (&out)[24]) const {
    Sequence best = CursorPositionSequence(static_cast<uint8_t>(row - FirstRow), column);
    auto consider = [&](const Sequence& candidate) {
        if (candidate.Length < best.Length) best = candidate;
    };
    // CR leaves a pending wrap on its row (DEC autowrap), so it serves after the last column too.
    if (CursorKnown && !WrapPending && CursorRow == row && column > CursorColumn)
        consider(ForwardSequence("", static_cast<uint8_t>(column - CursorColumn)));
    if (CursorKnown && CursorRow == row) consider(ForwardSequence("\r", column));
    if (LineFeedMoves() && row == CursorRow + 1) consider(ForwardSequence("\r\n", column));
    for (uint8_t i = 0; i < best.Length; ++i) out[i] = best.Text[i];
    return best.Length;
}

// Writing a few unchanged cells again in the pen they have costs less than
// moving over them: on the cursor's row, or from the start of the next.
bool Painter::CloseGap(const Cell* cells, uint8_t row, uint8_t column) {
    if (!CursorKnown || !PenKnown) return false;
    const uint16_t base = static_cast<uint16_t>(row * ScreenColumns);
    uint8_t from = 0;
    if (!WrapPending && CursorRow == row && CursorColumn < column) from = CursorColumn;
    else if (row == CursorRow + 1 && LineFeedMoves() && column > 0) from = 0;
    else return false;
    if (column - from > LongestRewrittenGap) return false;
    size_t cost = from == 0 && row != CursorRow ? 2 : 0;
    for (uint8_t c = from; c < column; ++c) {
        if (cells[base + c].Attr != Pen) return false;
        char utf8[3];
        cost += Utf8 ? size_t(EncodeUtf8(Page.Glyph(cells[base + c].Char), utf8)) : 1;
    }
    char move[24];
    if (cost >= MoveSequence(row, column, move)) return false;
    if (row != CursorRow) PutText("\r\n");
    for (uint8_t c = from; c < column; ++c) PutGlyph(cells[base + c].Char);
    CursorRow = row;
    CursorColumn = column;
    WrapPending = false;
    return true;
}

// SGR (ECMA-48 8.3.117): only the parts of the pen that change.
void Painter::SetPen(uint8_t attr) {
    if (PenKnown && Pen == attr) return;
    if (PenKnown && Colours == ColourMode::Monochrome) {
        const MonochromePen now = MonochromeOf(attr, Blinking), before = MonochromeOf(Pen, Blinking);
        if (now.Reverse == before.Reverse && now.Bold == before.Bold && now.Blink == before.Blink) {
            Pen = attr;  // looks the same: nothing to send
            return;
        }
    }
    const bool all = !PenKnown;
    const uint8_t old = Pen;
    bool first = true;
    auto part = [&](const char* text) {
        if (!first) PutByte(';');
        first = false;
        PutText(text);
    };
    auto number = [&](unsigned value) {
        if (!first) PutByte(';');
        first = false;
        PutNumber(value);
    };
    auto colour = [&](bool background, uint8_t pc) {
        switch (Colours) {
        case ColourMode::TrueColour: {
            const uint32_t rgb = PcColourRgb[pc];
            part(background ? "48;2" : "38;2");  // xterm ctlseqs, direct colour
            number(rgb >> 16 & 0xFF);
            number(rgb >> 8 & 0xFF);
            number(rgb & 0xFF);
            break;
        }
        case ColourMode::Palette256:
            part(background ? "48;5" : "38;5");  // xterm ctlseqs, 256-colour palette
            number(Nearest256(PcColourRgb[pc]));
            break;
        default:  // 30-37/40-47 (ECMA-48), 90-97 and 100-107 bright foreground and background (aixterm)
            number((background ? (pc & 8) ? 100u : 40u : (pc & 8) ? 90u : 30u) + AnsiFromPc[pc & 7]);
        }
    };
    PutText("\x1b[");
    if (all) part("0");
    if (Colours == ColourMode::Monochrome) {
        const MonochromePen now = MonochromeOf(attr, Blinking), before = MonochromeOf(old, Blinking);
        if (now.Reverse != before.Reverse || (all && now.Reverse)) part(now.Reverse ? "7" : "27");
        if (now.Bold != before.Bold || (all && now.Bold)) part(now.Bold ? "1" : "22");
        if (now.Blink != before.Blink || (all && now.Blink)) part(now.Blink ? "5" : "25");
    } else {
        const uint8_t background = ShownBackground(attr, Blinking);
        const bool blinks = ShownBlinking(attr, Blinking);
        if (all || (attr & 0x0F) != (old & 0x0F)) colour(false, attr & 0x0F);
        if (all || background != ShownBackground(old, Blinking)) colour(true, background);
        if (blinks != ShownBlinking(old, Blinking) || (all && blinks)) part(blinks ? "5" : "25");
    }
    PutByte('m');
    PenKnown = true;
    Pen = attr;
}

bool Painter::Changed(const Cell* cells, uint16_t index) const {
    return !Known[index] || Shown[index].Char != cells[index].Char || Shown[index].Attr != cells[index].Attr;
}

void Painter::PaintRow(const CellScreen& screen, uint8_t row) {
    const Cell* cells = screen.Cells;
    const uint16_t base = static_cast<uint16_t>(row * ScreenColumns);
    int first = -1, last = -1;
    for (uint8_t c = 0; c < ScreenColumns; ++c) {
        if (!Changed(cells, static_cast<uint16_t>(base + c))) continue;
        if (first < 0) first = c;
        last = c;
    }
    if (first < 0) return;

    // A run of blanks in one attribute at the end of the row goes by erase in line.
    uint8_t tail = ScreenColumns;
    const uint8_t tailAttr = cells[base + ScreenColumns - 1].Attr;
    while (tail > 0 && IsBlank(cells[base + tail - 1]) && cells[base + tail - 1].Attr == tailAttr) --tail;
    uint8_t changedInTail = 0;
    for (uint8_t c = tail; c < ScreenColumns; ++c) changedInTail += Changed(cells, static_cast<uint16_t>(base + c));
    const bool erase = changedInTail >= ShortestErasedTail;
    const int end = erase ? (last < tail ? last + 1 : tail) : last + 1;

    for (int c = first; c < end; ++c) {
        const uint16_t i = static_cast<uint16_t>(base + c);
        if (!Changed(cells, i)) continue;
        CloseGap(cells, row, static_cast<uint8_t>(c));
        MoveTo(row, static_cast<uint8_t>(c));
        SetPen(cells[i].Attr);
        PutGlyph(cells[i].Char);
        Shown[i] = cells[i];
        Known[i] = true;
        if (++CursorColumn >= ScreenColumns) {  // pending wrap, or column 80 of a wider terminal
            WrapPending = true;
            CursorColumn = ScreenColumns - 1;
        }
    }
    if (!erase) return;
    CloseGap(cells, row, tail);
    MoveTo(row, tail);
    SetPen(tailAttr);
    // Both erase in the pen's background: EL (ECMA-48 8.3.41) to the end of
    // the terminal's row, ECH (8.3.38) as many cells as it is told.
    if (ExactWidth) {
        PutText("\x1b[K");
    } else {
        PutText("\x1b[");
        PutNumber(ScreenColumns - tail);
        PutByte('X');
    }
    for (uint8_t c = tail; c < ScreenColumns; ++c) {
        Shown[base + c] = cells[base + c];
        Known[base + c] = true;
    }
}

int Painter::FirstChangedAttr(const Cell* cells, uint8_t row) const {
    for (uint8_t c = 0; c < ScreenColumns; ++c) {
        const uint16_t i = static_cast<uint16_t>(row * ScreenColumns + c);
        if (Changed(cells, i)) return cells[i].Attr;
    }
    return -1;
}

// ED (ECMA-48 8.3.39) erases in the pen's background, as EL does. The
// scrolling region goes first (resetting it homes the cursor).
void Painter::EraseScreen() {
    PutText("\x1b[r\x1b[2J");
    RegionKnown = true;
    RegionTop = 0;
    RegionBottom = 0xFF;
    CursorKnown = true;
    WrapPending = false;
    CursorRow = FirstRow;  // the terminal's home
    CursorColumn = 0;
    NeedsClear = false;
    Held.Active = false;
}

void Painter::ClearInCommonAttribute(const CellScreen& screen) {
    if (!ExactWidth || !ExactHeight) {
        // The cells beyond ours keep the terminal's colours; every cell of ours is painted.
        PutText("\x1b[0m");
        PenKnown = false;
        EraseScreen();
        for (bool& known : Known) known = false;
        return;
    }
    uint16_t counts[256] = {};
    uint8_t common = screen.Cells[0].Attr;
    for (const Cell& cell : screen.Cells)
        if (++counts[cell.Attr] > counts[common]) common = cell.Attr;
    SetPen(common);
    EraseScreen();
    for (uint16_t i = 0; i < ScreenCells; ++i) {
        Shown[i] = Cell{Blank, common};
        Known[i] = true;
    }
}

// Rows that start in the pen already set go first: one colour change fewer.
void Painter::PaintRows(const CellScreen& screen, bool (&painted)[ScreenRows], bool outsideScroll, bool penOnly) {
    auto skip = [&](uint8_t row) {
        return painted[row] || (outsideScroll && row >= Held.Top && row <= Held.Bottom);
    };
    if (PenKnown) {
        const uint8_t pen = Pen;
        for (uint8_t row = FirstRow; row < ScreenRows; ++row) {
            if (skip(row) || FirstChangedAttr(screen.Cells, row) != pen) continue;
            PaintRow(screen, row);
            painted[row] = true;
        }
    }
    if (penOnly) return;
    for (uint8_t row = FirstRow; row < ScreenRows; ++row) {
        if (skip(row)) continue;
        PaintRow(screen, row);
        painted[row] = true;
    }
}

// OSC 2 (xterm ctlseqs) sets the window title: the title row's text, in
// glyphs the terminal shows as text.
void Painter::PaintWindowTitle(const CellScreen& screen) {
    if (!Title.TakeChange(screen)) return;
    const TitleText text = TitleRowText(screen);
    PutText("\x1b]2;");
    for (uint8_t c = text.First; c < text.End; ++c) PutGlyph(screen.Cells[c].Char);
    PutByte('\a');
}

void Painter::Paint(const CellScreen& screen) {
    if (NeedsClear) ClearInCommonAttribute(screen);
    if (FirstRow > 0) PaintWindowTitle(screen);
    bool painted[ScreenRows] = {};
    if (Held.Active) {
        // Rows the scroll leaves alone, in the pen as it is; then the pen
        // the freed rows start in, so they come free already blank in it.
        PaintRows(screen, painted, true, true);
        if (ExactWidth && Held.FillKnown && FirstChangedAttr(screen.Cells, Held.FreedTop) == Held.Fill)
            SetPen(Held.Fill);
        SendScroll();
    }
    PaintRows(screen, painted, false, false);
    const uint16_t cell = screen.CursorCell < ScreenCells ? screen.CursorCell : ScreenCells - 1;
    const uint8_t column = static_cast<uint8_t>(cell % ScreenColumns);
    const uint8_t row = CursorShownRow(static_cast<uint8_t>(cell / ScreenColumns), FirstRow);
    // After the last column of an 80-column terminal the cursor stands in it already.
    const bool standsThere = ExactWidth && CursorKnown && WrapPending && CursorRow == row && column == ScreenColumns - 1;
    if (!standsThere) MoveTo(row, column);
    Flush();
}

void Painter::ScrollRows(Window window, int lines, bool fillKnown, uint8_t fill) {
    const int height = window.Bottom - window.Top + 1;
    const int count = lines < 0 ? -lines : lines;
    // A window that takes in a row the terminal does not show is left to the paint.
    if (window.Left != 0 || window.Right != ScreenColumns - 1 || window.Bottom >= ScreenRows || count == 0 ||
        count >= height || window.Top < FirstRow)
        return;
    SendScroll();  // one held at a time
    auto moveRow = [&](int to, int from) {
        for (int c = 0; c < ScreenColumns; ++c) {
            Shown[to * ScreenColumns + c] = Shown[from * ScreenColumns + c];
            Known[to * ScreenColumns + c] = Known[from * ScreenColumns + c];
        }
    };
    // Rows that come free are blank in the pen's background (as erasing
    // is); they are known once the scroll is sent with the fill as the pen.
    auto forgetRow = [&](int row) {
        for (int c = 0; c < ScreenColumns; ++c) {
            Shown[row * ScreenColumns + c] = Cell{Blank, fill};
            Known[row * ScreenColumns + c] = false;
        }
    };
    ForEachScrolledRow(window.Top, window.Bottom, lines, moveRow, forgetRow);
    Held = HeldScroll{true,
                      fillKnown,
                      fill,
                      window.Top,
                      window.Bottom,
                      static_cast<uint8_t>(lines > 0 ? window.Bottom - count + 1 : window.Top),
                      static_cast<uint8_t>(lines > 0 ? window.Bottom : window.Top + count - 1),
                      static_cast<int8_t>(lines)};
}

void Painter::SendScroll() {
    if (!Held.Active) return;
    Held.Active = false;
    // DECSTBM (xterm ctlseqs) limits the scroll to the window's rows and
    // stays set (cursor moves ignore it); IND and RI (ECMA-48 8.3.61,
    // 8.3.104) at its edge move them. Setting it homes the cursor.
    if (!RegionKnown || RegionTop != Held.Top || RegionBottom != Held.Bottom) {
        PutText("\x1b[");
        PutNumber(Held.Top - FirstRow + 1u);
        PutByte(';');
        PutNumber(Held.Bottom - FirstRow + 1u);
        PutByte('r');
        RegionKnown = true;
        RegionTop = Held.Top;
        RegionBottom = Held.Bottom;
        CursorKnown = true;
        WrapPending = false;
        CursorRow = FirstRow;  // the terminal's home
        CursorColumn = 0;
    }
    const bool up = Held.Lines > 0;
    MoveTo(up ? Held.Bottom : Held.Top, 0);
    // Rows come free across the terminal's whole width: in a wider one, in its own colours.
    if (!ExactWidth && PenKnown) {
        PutText("\x1b[0m");
        PenKnown = false;
    }
    const int count = up ? Held.Lines : -Held.Lines;
    for (int i = 0; i < count; ++i) PutText(up ? "\x1b" "D" : "\x1b" "M");
    if (!Held.FillKnown || !PenKnown || Pen != Held.Fill) return;
    for (int r = Held.FreedTop; r <= Held.FreedBottom; ++r)
        for (int c = 0; c < ScreenColumns; ++c) Known[r * ScreenColumns + c] = true;
}

}  // namespace selfshow::terminal
