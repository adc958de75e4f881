#pragma once
// The keys the viewer tests, as the keyboard BIOS delivers them: scan codes
// of the PC's US layout and the character codes of the control keys; and the
// PC key of every key another input source names (a terminal's sequences,
// the Windows console's virtual keys, a browser's key names, a key script).
#include <stdint.h>

#include "platform/Platform.h"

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

// Keys known by name, and their modifiers as xterm numbers them, less 1
// (xterm ctlseqs, PC-Style Function Keys): Shift, Alt, Ctrl, Meta.
enum class Named : uint8_t { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 };
constexpr uint8_t ShiftBit = 1, AltBit = 2, CtrlBit = 4, MetaBit = 8;
// A named key: its index in Named, or 100 + function key number - 1.
constexpr int8_t Fn(int n) { return static_cast<int8_t>(100 + n - 1); }
constexpr int8_t NamedIndex(Named key) { return static_cast<int8_t>(key); }
constexpr uint8_t NamedKeyCount = 10, FunctionKeyCount = 12;

// A named key's scan code plain, with Shift, with Ctrl and with Alt (IBM
// enhanced keyboard BIOS).
struct NamedScans {
    uint8_t Plain, Shift, Ctrl, Alt;
};
constexpr NamedScans NamedKeyScans[NamedKeyCount] = {
    {Scan::Up, Scan::Up, 0x8D, 0x98},       {Scan::Down, Scan::Down, 0x91, 0xA0},
    {Scan::Left, Scan::Left, 0x73, 0x9B},   {Scan::Right, Scan::Right, 0x74, 0x9D},
    {Scan::Home, Scan::Home, 0x77, 0x97},   {Scan::End, Scan::End, 0x75, 0x9F},
    {Scan::PgUp, Scan::PgUp, 0x84, 0x99},   {Scan::PgDn, Scan::PgDn, 0x76, 0xA1},
    {Scan::Ins, Scan::Ins, 0x92, 0xA2},     {Scan::Del, Scan::Del, 0x93, 0xA3},
};
constexpr NamedScans FunctionKeyScans[FunctionKeyCount] = {
    {0x3B, 0x54, 0x5E, 0x68}, {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E}, {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71}, {0x85, 0x87, 0x89, 0x8B}, {0x86, 0x88, 0x8A, 0x8C},
};
static_assert(FunctionKeyScans[0].Plain == Scan::F1 && FunctionKeyScans[8].Plain == Scan::F9 &&
              FunctionKeyScans[9].Plain == Scan::F10);

inline constexpr Key EscKey{Scan::Esc, Char::Esc};
// The keypad digits with NumLock on, 0 to 9.
inline constexpr uint8_t KeypadScans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// The PC key of a named key with modifiers.
constexpr Key NamedKey(int8_t key, uint8_t modifiers = 0) {
    const NamedScans& scans = key >= 100 ? FunctionKeyScans[key - 100] : NamedKeyScans[key];
    if (modifiers & (AltBit | MetaBit)) return Key{scans.Alt, 0};
    if (modifiers & CtrlBit) return Key{scans.Ctrl, 0};
    if (modifiers & ShiftBit) return Key{scans.Shift, 0};
    return Key{scans.Plain, 0};
}
constexpr Key NamedKey(Named key, uint8_t modifiers = 0) { return NamedKey(NamedIndex(key), modifiers); }

// Control characters that have a key of their own on a PC.
struct ControlKey {
    uint8_t Byte;
    Key Pressed;
};
constexpr ControlKey ControlKeys[] = {
    {0x00, {0x03, 0x00}},  // Ctrl-@ (Ctrl-2)
    {0x08, {0x0E, 0x08}},  // Backspace on terminals that send ^H
    {0x09, {0x0F, 0x09}},  // Tab
    {0x0D, {0x1C, 0x0D}},  // Enter
    {0x1C, {0x2B, 0x1C}},  // Ctrl-backslash
    {0x1D, {0x1B, 0x1D}},  // Ctrl-]
    {0x1E, {0x07, 0x1E}},  // Ctrl-^ (Ctrl-6)
    {0x1F, {0x0C, 0x1F}},  // Ctrl-_ (Ctrl-minus)
    {0x7F, {0x0E, 0x08}},  // Backspace (DEL on most terminals)
};

// A byte below 80h as a PC key: control characters by their own key, Ctrl-letters, text.
constexpr Key PlainByte(uint8_t b) {
    for (const ControlKey& control : ControlKeys)
        if (control.Byte == b) return control.Pressed;
    if (b >= 0x01 && b <= 0x1A) return Key{UsScanCode(static_cast<uint8_t>('a' + b - 1)), b};  // Ctrl-letter
    return Key{UsScanCode(b), b};
}

// A printable character typed with Alt: the top row's keys have scan codes
// of their own, the others their key's scan code without a character.
constexpr Key AltKey(uint8_t b) {
    constexpr char TopRow[] = "1234567890-=";
    for (uint8_t i = 0; TopRow[i]; ++i)
        if (b == static_cast<uint8_t>(TopRow[i])) return Key{static_cast<uint8_t>(0x78 + i), 0};
    return Key{UsScanCode(b), 0};
}

}  // namespace selfshow
