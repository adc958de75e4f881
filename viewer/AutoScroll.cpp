// Timed scrolling: one line per period of the tick clock until a key stops it.
#include "bars/Bars.h"
#include "platform/Keys.h"
#include "render/Render.h"
#include "viewer/Viewer.h"

namespace selfshow {

namespace {

enum class KeyTest : uint8_t { Wait, Stop };

// Ins, Del and space act here; any other key stops the scrolling and stays
// waiting for the main loop.
KeyTest TestKeys(Viewer& viewer, uint16_t& period) {
    Platform& pc = *viewer.Pc;
    for (;;) {
        Key key{};
        if (!pc.TestKeyboard(key)) return KeyTest::Wait;
        if (key.Scan == Scan::Ins) {
            (void)pc.ReadKeyboard();
            if (period > ShortestPeriod) period = static_cast<uint16_t>(period / 2);
        } else if (key.Scan == Scan::Del) {
            (void)pc.ReadKeyboard();
            if (period < LongestPeriod) period = static_cast<uint16_t>(period * 2);
        } else if (key.Char == Char::Space) {
            (void)pc.ReadKeyboard();
            while (!pc.TestKeyboard(key)) {
            }
            if (key.Char != Char::Space) return KeyTest::Stop;
            (void)pc.ReadKeyboard();
            return KeyTest::Wait;
        } else {
            return KeyTest::Stop;
        }
    }
}

// Waits until the tick count reaches the next multiple of the period. The
// count is read as its high and low words; a step that overran the period
// simply waits for the following boundary, so no step is made up.
void WaitForPeriodBoundary(Viewer& viewer, uint16_t period) {
    const uint16_t mask = static_cast<uint16_t>(~(period - 1u));
    const uint32_t start = viewer.Pc->ReadTickCount();
    const uint16_t high = static_cast<uint16_t>(start >> 16);
    const uint16_t low = static_cast<uint16_t>(start & mask);
    for (;;) {
        const uint32_t now = viewer.Pc->ReadTickCount();
        if (static_cast<uint16_t>(now >> 16) != high || static_cast<uint16_t>(now & mask) != low) return;
    }
}

// Forward goes on while ScrollRequest is 0 or 1, backward while it is 0 or FFh.
bool KeepsDirection(uint8_t request, bool backward) {
    return request == ScrollNone || request == (backward ? ScrollBackward : ScrollForward);
}

}  // namespace

ReEntry AutoScroll(Viewer& viewer, bool backward) {
    ViewerState& s = viewer.State;
    s.AutoScrollDirection = backward ? 1 : 0;
    uint16_t period = FirstPeriod;
    for (;;) {
        // A key can stop the scrolling here, so what it runs into is no endless cycle.
        StartKeylessRun(viewer);
        if (TestKeys(viewer, period) == KeyTest::Stop) {
            s.ScrollRequest = ScrollNone;
            return ReEntry::UpdateStatus;
        }
        WaitForPeriodBoundary(viewer, period);
        if (backward && s.TopLine == 0) return ReEntry::MainLoop;
        const ReEntry drawn = backward ? ScrollBackOne(viewer) : ScrollForwardOne(viewer);
        if (drawn != ReEntry::Proceed) return drawn;
        if (!KeepsDirection(s.ScrollRequest, backward)) return ReEntry::UpdateStatus;
    }
}

}  // namespace selfshow
