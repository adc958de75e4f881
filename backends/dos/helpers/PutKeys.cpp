// PUTKEYS SSCC SSCC ...: empties the BIOS keyboard buffer, then places each
// key, scan code SS and character code CC in hex, in it (int 16h AH=05h) for
// the next program to read. Ends with exit code 1 on a malformed pair or a
// full buffer. Emptying first keeps what one program left unread from the next.
#include "backends/dos/Interrupts.h"

using namespace selfshow;
using namespace selfshow::dos;

namespace {

int HexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

uint8_t TailByte(uint16_t offset) { return FarByte(OwnSegment(), static_cast<uint16_t>(CommandTail + offset)); }

// The four hex digits from offset on as (scan, character); false if they are not.
bool ParseKey(uint16_t offset, Key& key) {
    int digits[4];
    for (uint16_t i = 0; i < 4; ++i)
        if ((digits[i] = HexDigit(TailByte(static_cast<uint16_t>(offset + i)))) < 0) return false;
    key = Key{static_cast<uint8_t>(digits[0] << 4 | digits[1]), static_cast<uint8_t>(digits[2] << 4 | digits[3])};
    return true;
}

}  // namespace

extern "C" [[noreturn]] void HelperMain() {
    Key waiting;
    while (TestKey(waiting)) (void)ReadKey();
    const uint8_t length = TailByte(0);
    uint16_t at = 1;
    while (at <= length) {
        if (TailByte(at) == ' ') {
            ++at;
            continue;
        }
        Key key;
        if (at + 4 > length + 1 || !ParseKey(at, key) || !StoreKey(key)) EndProgram(1);
        at = static_cast<uint16_t>(at + 4);
    }
    EndProgram(0);
}
