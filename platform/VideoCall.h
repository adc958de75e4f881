#pragma once
// The one route of the cursor moves and single-cell writes that draw document
// lines, the bars and the exit: to the video service while DirectVideo is 0,
// straight into text video memory, paced by the CRT's retrace, while it is 1.
#include "viewer/Viewer.h"

namespace selfshow {

void VideoSetCursor(Viewer& viewer, uint8_t row, uint8_t column);
void VideoWrite(Viewer& viewer, uint8_t ch, uint8_t attr, uint16_t count);

// Reads of the status port allowed in each retrace wait, so that a display
// whose status bit never changes cannot hold the viewer for ever. A real
// retrace interval comes within a few thousand reads.
constexpr uint16_t RetraceWaitLimit = 0xFFFF;

}  // namespace selfshow
