#pragma once
// The one route of the cursor moves and single-cell writes that draw document
// lines, the bars and the exit: to the video service while DirectVideo is 0,
// straight into text video memory, paced by the CRT's retrace, while it is 1.
#include "platform/Platform.h"

namespace selfshow {

// The state of the route, part of the viewer's state record.
struct VideoRoute {
    uint8_t DirectVideo;     // 1: the route writes into video memory itself
    uint16_t VideoSegment;   // B000h for mode 7, B800h for modes 2 and 3
    uint16_t CrtStatusPort;  // 3BAh for mode 7, 3DAh for modes 2 and 3
    uint16_t DirectOffset;   // byte offset of the cell of the last direct set-cursor
};

// The text modes of 80 columns the viewer shows in, as get video mode (0Fh)
// gives them: grey (colour burst off) and colour on a colour adapter, and
// the monochrome adapter's.
namespace VideoMode {
constexpr uint8_t Grey80 = 2, Colour80 = 3, Monochrome = 7;
}  // namespace VideoMode

constexpr uint16_t MonochromeSegment = 0xB000, ColourSegment = 0xB800;
constexpr uint16_t MonochromeStatusPort = 0x3BA, ColourStatusPort = 0x3DA;

// The segment of the text video memory a display in this mode shows; a
// store into the other shows nowhere.
constexpr uint16_t ShownSegment(uint8_t mode) { return mode == VideoMode::Monochrome ? MonochromeSegment : ColourSegment; }
constexpr uint8_t RetraceBit = 0x01;  // bit 0 of the CRT status register: 1 during retrace

void VideoSetCursor(Platform& pc, VideoRoute& route, uint8_t row, uint8_t column);
void VideoWrite(Platform& pc, VideoRoute& route, uint8_t ch, uint8_t attr, uint16_t count);

// Reads of the status port allowed in each retrace wait, so that a display
// whose status bit never changes cannot hold the viewer for ever. A real
// retrace interval comes within a few thousand reads.
constexpr uint16_t RetraceWaitLimit = 0xFFFF;

}  // namespace selfshow
