// The video services on the terminal: the cells change in memory and the
// painter brings the terminal up to date whenever the viewer waits.
#include "backends/terminal/TerminalPc.h"

#include <poll.h>

#include "backends/terminal/Traits.h"
#include "backends/terminal/Tty.h"
#include "platform/VideoCall.h"

namespace selfshow::terminal {

uint8_t TerminalPc::GetVideoMode() {
    if (!TakenOver) {
        TakeOver();
        if (!LargeEnough()) WaitUntilLargeEnough();  // or the reader leaves
    }
    return ScreenPc::GetVideoMode();
}

uint8_t TerminalPc::ShownMode() const {
    return Traits.Colours == ColourMode::Monochrome ? VideoMode::Monochrome : VideoMode::Colour80;
}

// A video request after a child's output: the cells own the terminal again.
void TerminalPc::CellsBack() {
    ClearTerminal();
    Paint.Invalidate();
}

void TerminalPc::Bell() { Paint.Put("\a"); }

void TerminalPc::RowsMoved(Window window, int lines, uint8_t fill) { Paint.Scroll(window, lines, fill); }

void TerminalPc::PassOn(const uint8_t* text, size_t length) {
    char out[256];
    size_t used = 0;
    for (size_t i = 0; i < length; ++i) {
        out[used++] = static_cast<char>(text[i] < 0x80 ? text[i] : AsciiStandIn(text[i], Options.Page));
        if (used == sizeof out || i + 1 == length) {
            Paint.Flush();
            WriteAll(OutFd, out, used);
            used = 0;
        }
    }
}

namespace {

// Decimal digits of a terminal size into out; returns past them.
char* PutNumber(char* out, unsigned value) {
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 10);
    while (n) *out++ = digits[--n];
    return out;
}

}  // namespace

// What is needed (the fewest that HoldsTheScreen takes) and what there is,
// at the top left in the terminal's own colours.
void TerminalPc::ShowSizeNotice(unsigned columns, unsigned rows) {
    char text[128];
    char* at = text;
    auto add = [&](const char* part) {
        while (*part) *at++ = *part++;
    };
    auto addSize = [&](unsigned width, unsigned height) {
        at = PutNumber(at, width);
        add(" x ");
        at = PutNumber(at, height);
    };
    add("This document needs a terminal of at least ");
    addSize(ScreenColumns, FewestRows);
    add("; this one is ");
    addSize(columns, rows);
    add(".\r\nMake it larger to go on, or press Esc to leave.");
    ClearTerminal();
    WriteAll(OutFd, text, size_t(at - text));
    // The same for the shell, should the reader leave.
    at = SizeNote;
    add("the terminal is ");
    addSize(columns, rows);
    add("; the document needs at least ");
    addSize(ScreenColumns, FewestRows);
    add("\n");
    *at = 0;
}

// Esc or Ctrl-C among the keys typed while the terminal is too small, as
// Esc and Ctrl-C leave the viewer; the others wait for the screen.
bool TerminalPc::LeaveKeyWaiting(uint8_t& status) {
    for (size_t at = 0; at < InputLength;) {
        Decoded d = DecodeKey(Input + at, InputLength - at, false, Traits.Flavour, Traits.Utf8, Options.Page);
        if (d.Status == DecodeStatus::NeedMore) {
            if (MoreCame()) continue;
            d = DecodeKey(Input + at, InputLength - at, true, Traits.Flavour, Traits.Utf8, Options.Page);
        }
        if (d.Status == DecodeStatus::Key && d.Pressed.Char == 0x1B) {
            status = TooSmallStatus;
            return true;
        }
        if (d.Status == DecodeStatus::Key && d.Pressed.Char == CtrlC) {
            status = InterruptedStatus;
            return true;
        }
        at += d.Used;
    }
    return false;
}

// Until the terminal has 80 x 24 cells: the notice, kept up to date as the
// terminal changes size, and the keys that leave.
void TerminalPc::WaitUntilLargeEnough() {
    unsigned shownColumns = 0, shownRows = 0;
    for (;;) {
        unsigned columns = 0, rows = 0;
        if (!TerminalSize(columns, rows) || HoldsTheScreen(columns, rows)) break;
        if (columns != shownColumns || rows != shownRows) ShowSizeNotice(columns, rows);
        shownColumns = columns;
        shownRows = rows;
        uint8_t status = 0;
        if (LeaveKeyWaiting(status)) Leave(status);
        struct pollfd fds[2] = {{WakePipe[0], POLLIN, 0}, {InFd, short(InputLength < sizeof Input ? POLLIN : 0), 0}};
        poll(fds, 2, -1);
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) HungUp();
        if (fds[1].revents & POLLIN) FillInput(0, true);
        DrainWakePipe();
    }
    ResizePending = 0;
    SizeNote[0] = 0;
    // Any resize may have moved or wiped the terminal's contents.
    FitPainterToSize();
    ClearTerminal();
    Paint.Invalidate();
}

void TerminalPc::WaitWhileTooSmall() {
    if (!ResizePending) return;
    ResizePending = 0;
    WaitUntilLargeEnough();
}

// Exactly as wide or as high as the screen, the terminal's own edges stand
// where the PC's do, and the painter may lean on them. One row short, the
// title row goes to the window title, saved first and given back once the
// terminal shows the row again.
void TerminalPc::FitPainterToSize() {
    unsigned columns = 0, rows = 0;
    const bool told = TerminalSize(columns, rows);
    const bool titleAway = told && TitleRowInWindowTitle(columns, rows);
    if (titleAway) SaveWindowTitle();
    else RestoreWindowTitle();
    Paint.SetSize(told && columns == ScreenColumns, told && rows == ScreenRows, titleAway);
}

// The viewer waits: bring the terminal up to date in one write.
void TerminalPc::Repaint() {
    if (!TakenOver) return;
    WaitWhileTooSmall();
    if (Passthrough) Paint.Flush();
    else Paint.Paint(Screen);
}

void TerminalPc::RepaintAll() {
    if (!TakenOver || Passthrough) return;
    FitPainterToSize();
    ClearTerminal();
    Paint.Invalidate();
    Repaint();
}

}  // namespace selfshow::terminal
