#pragma once
// The keys the viewer tests, as the keyboard BIOS delivers them: scan codes
// of the PC's US layout and the character codes of the control keys.
#include <stdint.h>

namespace selfshow {

namespace Scan {
constexpr uint8_t Esc = 0x01;
constexpr uint8_t T = 0x14, U = 0x16, S = 0x1F, F = 0x21, C = 0x2E, N = 0x31;
constexpr uint8_t F1 = 0x3B, F9 = 0x43, F10 = 0x44;
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D;
constexpr uint8_t End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
}  // namespace Scan

namespace Char {
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Enter = 0x0D;
constexpr uint8_t Esc = 0x1B;
constexpr uint8_t Space = 0x20;
}  // namespace Char

// The US keyboard's typing keys by row: each character and its shifted twin
// share a scan code, counted from the row's first key.
struct KeyboardRow {
    uint8_t FirstScan;
    const char* Plain;
    const char* Shifted;
};
constexpr KeyboardRow UsKeyboardRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};
constexpr uint8_t SpaceScan = 0x39;

// The scan code of the key that types ch on a US keyboard, with or without
// Shift; 0 for a character no key types.
constexpr uint8_t UsScanCode(uint8_t ch) {
    if (ch == ' ') return SpaceScan;
    for (const KeyboardRow& row : UsKeyboardRows)
        for (uint8_t i = 0; row.Plain[i]; ++i)
            if (static_cast<uint8_t>(row.Plain[i]) == ch || static_cast<uint8_t>(row.Shifted[i]) == ch)
                return static_cast<uint8_t>(row.FirstScan + i);
    return 0;
}
static_assert(UsScanCode('a') == 0x1E && UsScanCode('S') == Scan::S && UsScanCode('~') == 0x29);

}  // namespace selfshow
