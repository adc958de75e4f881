// The keyboard and the tick clock on the terminal: keys decoded from what the
// terminal sends, ticks from the monotonic clock at the PC's rate.
#include "backends/terminal/TerminalPc.h"

#include <errno.h>
#include <poll.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "backends/terminal/Traits.h"
#include "backends/terminal/Tty.h"

namespace selfshow::terminal {

namespace {

constexpr uint8_t CtrlZ = 0x1A;  // what the terminal's suspend key sends in raw mode
constexpr uint8_t CtrlL = 0x0C;  // repaint, as terminal programs take it

uint64_t MonotonicMicroseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

}  // namespace

void TerminalPc::StartClock() { StartMicroseconds = MonotonicMicroseconds(); }

bool TerminalPc::FillInput(int timeoutMs, bool readKeys) {
    struct pollfd fds[2] = {{InFd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    const int n = poll(readKeys ? fds : fds + 1, readKeys ? 2 : 1, timeoutMs);
    if (n <= 0) return false;
    if (fds[1].revents & POLLIN) {
        DrainWakePipe();
    }
    if (!readKeys || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return false;
    const ssize_t got = read(InFd, Input + InputLength, sizeof Input - InputLength);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) HungUp();
    if (got > 0) InputLength += size_t(got);
    return got > 0;
}

bool TerminalPc::MoreCame() {
    if (InputLength == sizeof Input) return false;
    return FillInput(Traits.SequenceWaitMs, true);
}

bool TerminalPc::DecodeWaiting(Key& key) {
    while (InputLength) {
        Decoded d = DecodeKey(Input, InputLength, false, Traits.Flavour, Traits.Utf8, Options.Page);
        if (d.Status == DecodeStatus::NeedMore) {
            if (MoreCame()) continue;
            d = DecodeKey(Input, InputLength, true, Traits.Flavour, Traits.Utf8, Options.Page);
        }
        // Ctrl-C ends the viewer, as in every terminal program.
        if (d.Status == DecodeStatus::Key && d.Used == 1 && Input[0] == CtrlC) Leave(InterruptedStatus);
        memmove(Input, Input + d.Used, InputLength - d.Used);
        InputLength -= d.Used;
        if (d.Status == DecodeStatus::Key) {
            if (d.Pressed.Char == CtrlZ && StopForShell()) continue;
            if (d.Pressed.Char == CtrlL && d.Used == 1) {
                // Whatever wrote over the screen (a message from another
                // program, a line of noise) goes: every cell is painted again.
                RepaintAll();
                continue;
            }
            key = d.Pressed;
            return true;
        }
    }
    return false;
}

Key TerminalPc::ReadKeyboard() {
    if (HavePeeked) {
        HavePeeked = false;
        return Peeked;
    }
    for (;;) {
        Repaint();
        Key key{};
        if (DecodeWaiting(key)) return key;
        FillInput(-1, true);
    }
}

bool TerminalPc::TestKeyboard(Key& waiting) {
    Repaint();
    if (!HavePeeked) {
        FillInput(0, true);
        if (!DecodeWaiting(Peeked)) {
            // Nothing yet: sleep until a key comes or the clock ticks, so polling loops do not spin.
            TickClock::SleepUntilNextTick([this] { return ElapsedMicroseconds(); },
                                          [this](uint32_t ms) { FillInput(static_cast<int>(ms), true); });
            if (!DecodeWaiting(Peeked)) return false;
        }
        HavePeeked = true;
    }
    waiting = Peeked;
    return true;
}

uint64_t TerminalPc::ElapsedMicroseconds() const { return MonotonicMicroseconds() - StartMicroseconds; }

uint32_t TerminalPc::ReadTickCount() {
    Repaint();
    // The sleep between ticks wakes for signals; keys wait for the next read of the keyboard.
    return Ticks.Read([this] { return ElapsedMicroseconds(); },
                      [this](uint32_t ms) { FillInput(static_cast<int>(ms), false); });
}

}  // namespace selfshow::terminal
