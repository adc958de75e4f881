// DUMPSCR NAME: writes page 0 of text video memory (B000h in mode 7, else
// B800h) to the file NAME: 4000 bytes of cells, then the cursor's row and
// column and the video mode, one byte each.
#include "backends/dos/Interrupts.h"
#include "platform/VideoCall.h"

using namespace selfshow;
using namespace selfshow::dos;

namespace {

constexpr uint16_t ScreenBytes = ScreenRows * ScreenColumns * 2;
uint8_t Dump[ScreenBytes + 3];
uint8_t Name[128];

// The command tail's first word, NUL-terminated.
void TakeName() {
    const uint16_t own = OwnSegment();
    const uint8_t length = FarByte(own, CommandTail);
    uint16_t at = 1, used = 0;
    while (at <= length && FarByte(own, static_cast<uint16_t>(CommandTail + at)) == ' ') ++at;
    while (at <= length && used + 1u < sizeof Name) {
        const uint8_t c = FarByte(own, static_cast<uint16_t>(CommandTail + at++));
        if (c == ' ' || c == '\r') break;
        Name[used++] = c;
    }
    Name[used] = 0;
}

}  // namespace

extern "C" [[noreturn]] void HelperMain() {
    const uint8_t mode = GetVideoMode();
    const uint16_t segment = ShownSegment(mode);
    for (uint16_t i = 0; i < ScreenBytes; ++i) Dump[i] = FarByte(segment, i);
    const CursorPosition cursor = ReadCursorPosition();
    Dump[ScreenBytes] = cursor.Row;
    Dump[ScreenBytes + 1] = cursor.Column;
    Dump[ScreenBytes + 2] = mode;
    TakeName();
    uint16_t handle, written;
    if (!CreateFile(Name, handle)) EndProgram(1);
    const bool whole = WriteFile(handle, Dump, sizeof Dump, written) && written == sizeof Dump;
    CloseFile(handle);
    EndProgram(whole ? 0 : 1);
}
