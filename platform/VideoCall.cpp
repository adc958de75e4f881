/*
 * Cursor moves and cell writes go to the video service or, in direct mode, to video memory, where
 * a move only records the offset the next write uses.
 */
#include "platform/VideoCall.h"

namespace selfshow {

namespace {

void WaitForStatus(Platform& pc, const VideoRoute& route, uint8_t wanted) {
    // Running out of reads returns like a match, so the caller stores its cell either way.
    for (uint16_t reads = 0; reads < RetraceWaitLimit; ++reads)
        if ((pc.ReadPort(route.CrtStatusPort) & RetraceBit) == wanted) return;
}

}  // namespace

void VideoSetCursor(Platform& pc, VideoRoute& route, uint8_t row, uint8_t column) {
    if (route.DirectVideo == 1) {
        // Two bytes per cell: row 1, column 2 gives (80 + 2) * 2 = 164.
        route.DirectOffset = static_cast<uint16_t>((row * ScreenColumns + column) * 2);
        return;
    }
    pc.SetCursor(row, column);
}

void VideoWrite(Platform& pc, VideoRoute& route, uint8_t ch, uint8_t attr, uint16_t count) {
    if (route.DirectVideo != 1) {
        pc.WriteCharAttr(ch, attr, count);
        return;
    }
    // One cell whatever the count, stored at the start of a retrace interval.
    WaitForStatus(pc, route, 0);
    // Off before the wait for the bit to rise, so no interrupt handler can use up the retrace
    // before the store.
    pc.DisableInterrupts();
    WaitForStatus(pc, route, RetraceBit);
    pc.StoreVideoWord(route.VideoSegment, route.DirectOffset, static_cast<uint16_t>(attr << 8 | ch));
    pc.EnableInterrupts();
}

}  // namespace selfshow
