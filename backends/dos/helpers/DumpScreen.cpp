// DUMPSCR NAME: writes page 0 of text video memory (B000h in mode 7, else
// B800h) to the file NAME: 4000 bytes of cells, then the cursor's row and
// column and the video mode, one byte each, then what bit 7 of an attribute
// does: the BIOS's copy of the mode-control register (0040:0065, bit 5 set
// while it blinks) and a VGA's attribute mode-control register (index 10h,
// bit 3 set while it blinks; FFh where no VGA answers).
#include "backends/dos/Interrupts.h"
#include "platform/VideoCall.h"

using namespace selfshow;
using namespace selfshow::dos;

namespace {

constexpr uint16_t ScreenBytes = ScreenRows * ScreenColumns * 2;
uint8_t Dump[ScreenBytes + 5];
uint8_t Name[128];

constexpr uint16_t BiosData = 0x40, CrtModeSetting = 0x65;
constexpr uint16_t AttributeAddress = 0x3C0, AttributeRead = 0x3C1;
constexpr uint8_t AttributeModeIndex = 0x10, PaletteShown = 0x20;

uint8_t InPort(uint16_t port) {
    uint8_t value;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}
void OutPort(uint16_t port, uint8_t value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }

// The attribute controller's mode-control register: the status port read
// first puts the controller's flip-flop at its address, and the palette is
// shown again behind.
uint8_t AttributeMode(uint16_t statusPort) {
    (void)InPort(statusPort);
    OutPort(AttributeAddress, AttributeModeIndex | PaletteShown);
    const uint8_t value = InPort(AttributeRead);
    (void)InPort(statusPort);
    OutPort(AttributeAddress, PaletteShown);
    return value;
}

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
    Dump[ScreenBytes + 3] = FarByte(BiosData, CrtModeSetting);
    Dump[ScreenBytes + 4] = AttributeMode(mode == 7 ? MonochromeStatusPort : ColourStatusPort);
    TakeName();
    uint16_t handle, written;
    if (!CreateFile(Name, handle)) EndProgram(1);
    const bool whole = WriteFile(handle, Dump, sizeof Dump, written) && written == sizeof Dump;
    CloseFile(handle);
    EndProgram(whole ? 0 : 1);
}
