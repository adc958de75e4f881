#include "platform/VideoCall.h"

namespace selfshow {

namespace {

constexpr uint8_t RetraceBit = 0x01;  // bit 0 of the CRT status register: 1 during retrace

void WaitForStatus(Viewer& viewer, uint8_t wanted) {
    for (uint16_t reads = 0; reads < RetraceWaitLimit; ++reads)
        if ((viewer.Pc->ReadPort(viewer.State.CrtStatusPort) & RetraceBit) == wanted) return;
}

}  // namespace

void VideoSetCursor(Viewer& viewer, uint8_t row, uint8_t column) {
    ViewerState& s = viewer.State;
    if (s.DirectVideo == 1) {
        s.DirectOffset = static_cast<uint16_t>((row * ScreenColumns + column) * 2);
        return;
    }
    viewer.Pc->SetCursor(row, column);
}

void VideoWrite(Viewer& viewer, uint8_t ch, uint8_t attr, uint16_t count) {
    ViewerState& s = viewer.State;
    if (s.DirectVideo != 1) {
        viewer.Pc->WriteCharAttr(ch, attr, count);
        return;
    }
    // One cell whatever the count, stored at the start of a retrace interval.
    WaitForStatus(viewer, 0);
    viewer.Pc->DisableInterrupts();
    WaitForStatus(viewer, RetraceBit);
    viewer.Pc->StoreVideoWord(s.VideoSegment, s.DirectOffset, static_cast<uint16_t>(attr << 8 | ch));
    viewer.Pc->EnableInterrupts();
}

}  // namespace selfshow
