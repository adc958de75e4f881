// The video services on the terminal: the cells change in memory and the
// painter brings the terminal up to date whenever the viewer waits.
#include "backends/terminal/TerminalPc.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "backends/terminal/Traits.h"
#include "backends/terminal/Tty.h"
#include "platform/VideoCall.h"

namespace selfshow::terminal {

namespace {

constexpr uint8_t ColourMode80 = 3, MonochromeMode = 7, ColourMode40 = 1;

}  // namespace

uint8_t TerminalPc::GetVideoMode() {
    if (!TakenOver) {
        if (!LargeEnough()) return ColourMode40;  // the viewer refuses it, as a PC in a 40-column mode
        TakeOver();
    }
    return Traits.Colours == ColourMode::Monochrome ? MonochromeMode : ColourMode80;
}

// A video request after a child's output: the cells own the terminal again.
void TerminalPc::ScreenChanged() {
    if (!Passthrough) return;
    Passthrough = false;
    ClearTerminal();
    Paint.Invalidate();
}

void TerminalPc::NoteScroll(bool scrolled) {
    if (scrolled && !Passthrough) Paint.Scroll(WholeScreen, 1, Screen.Cells[ScreenCells - 1].Attr);
}

void TerminalPc::SetCursor(uint8_t row, uint8_t column) { Screen.SetCursor(row, column); }

CursorPosition TerminalPc::ReadCursor() { return Screen.Cursor(); }

void TerminalPc::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
    ScreenChanged();
    Screen.WriteCharAttr(ch, attr, count);
}

void TerminalPc::Teletype(uint8_t ch) {
    ScreenChanged();
    if (ch == '\a') Paint.Put("\a");
    NoteScroll(Screen.Teletype(ch));
}

void TerminalPc::ScrollUp(uint8_t lines, Window window, uint8_t fill) {
    ScreenChanged();
    Screen.MoveRows(window, lines, fill);
    if (lines) Paint.Scroll(window, lines, fill);
}

void TerminalPc::ScrollDown(uint8_t lines, Window window, uint8_t fill) {
    ScreenChanged();
    Screen.MoveRows(window, -int{lines}, fill);
    if (lines) Paint.Scroll(window, -int{lines}, fill);
}

void TerminalPc::DisplayString(const uint8_t* text) {
    const uint8_t* end = text;
    while (*end != '$') ++end;
    if (!TakenOver || Passthrough) {
        // Not our screen (yet): the text goes out as it is, with stand-ins beyond ASCII.
        char out[256];
        size_t length = 0;
        for (const uint8_t* p = text; p < end; ++p) {
            out[length++] = static_cast<char>(*p < 0x80 ? *p : AsciiStandIn(*p));
            if (length == sizeof out || p + 1 == end) {
                Paint.Flush();
                WriteAll(OutFd, out, length);
                length = 0;
            }
        }
    }
    if (!TakenOver) return;
    for (const uint8_t* p = text; p < end; ++p) {
        if (*p == '\a' && !Passthrough) Paint.Put("\a");
        NoteScroll(Screen.Teletype(*p));
    }
}

void TerminalPc::WaitWhileTooSmall() {
    if (!ResizePending) return;
    ResizePending = 0;
    while (!LargeEnough()) {
        if (!TooSmall) {
            TooSmall = true;
            ClearTerminal();
            WriteText(OutFd, "Make this terminal at least 80 x 25 to go on.");  // fits any width over 44
        }
        // Keys wait in the terminal meanwhile; only a hang-up of the terminal counts.
        struct pollfd fds[2] = {{WakePipe[0], POLLIN, 0}, {InFd, 0, 0}};
        poll(fds, 2, -1);
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) HungUp();
        DrainWakePipe();
        ResizePending = 0;
    }
    // Any resize may have moved or wiped the terminal's contents.
    TooSmall = false;
    Paint.SetExactWidth(ExactlyEightyWide());
    ClearTerminal();
    Paint.Invalidate();
}

// The viewer waits: bring the terminal up to date in one write.
void TerminalPc::Repaint() {
    if (!TakenOver) return;
    WaitWhileTooSmall();
    if (Passthrough) Paint.Flush();
    else Paint.Paint(Screen);
}

uint8_t TerminalPc::ReadPort(uint16_t) {
    CrtPhase ^= 1;  // the display alternates between drawing and retrace
    return CrtPhase;
}

void TerminalPc::StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) {
    const uint16_t shown = Traits.Colours == ColourMode::Monochrome ? MonochromeSegment : ColourSegment;
    if (segment != shown) return;  // memory no display shows
    ScreenChanged();
    Screen.StoreWord(offset, word);
}

}  // namespace selfshow::terminal
