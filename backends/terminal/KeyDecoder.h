#pragma once
// Turns the bytes a terminal sends for keys into the (scan code, character
// code) pairs a PC keyboard delivers. Plain C++ with no runtime, so the native
// stub links it too.
#include <stddef.h>
#include <stdint.h>

#include "platform/Platform.h"

namespace selfshow::terminal {

// Terminals disagree on a few sequences (ESC [ 25 ~ is Shift-F3 on xterm in
// VT220 mode and on rxvt, Shift-F1 on the Linux console).
enum class KeyFlavour : uint8_t { Xterm, Linux };

KeyFlavour FlavourForTerm(const char* term);

enum class DecodeStatus : uint8_t {
    Key,       // Pressed holds a key; Used bytes were taken
    Dropped,   // Used bytes form a sequence with no PC key; nothing to deliver
    NeedMore,  // the bytes may be the start of a longer sequence
};

struct Decoded {
    DecodeStatus Status;
    uint8_t Used;
    Key Pressed;
};

// Decodes the first key in bytes[0..length). With complete set (the short
// wait for more bytes has passed), a sequence that could still grow is
// taken as it stands: a lone ESC is the Esc key. utf8: bytes from 80h on
// are UTF-8 text, turned into code page 437 characters.
Decoded DecodeKey(const uint8_t* bytes, size_t length, bool complete, KeyFlavour flavour, bool utf8);

// The keys other input sources name too (the Windows console by virtual key).
// Modifier bits as xterm numbers them, less 1 (xterm ctlseqs, PC-Style
// Function Keys): Shift, Alt, Ctrl, Meta.
enum class Named : uint8_t { Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, F1 };
constexpr uint8_t ShiftBit = 1, AltBit = 2, CtrlBit = 4, MetaBit = 8;
// A named key: its index in Named, or 100 + function key number - 1.
constexpr int8_t Fn(int n) { return static_cast<int8_t>(100 + n - 1); }
constexpr uint8_t NamedKeyCount = 10, FunctionKeyCount = 12;
inline constexpr Key EscKey{0x01, 0x1B};
// The keypad digits with NumLock on, 0 to 9 (application keypad SS3 p to y).
inline constexpr uint8_t KeypadScans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

// The PC key of a named key with modifiers (IBM enhanced keyboard BIOS).
Key NamedKey(int8_t key, uint8_t modifiers);
// A byte below 80h as a PC key: control characters by their own key, Ctrl-letters, text.
Key PlainByte(uint8_t b);
// A printable character typed with Alt.
Key AltKey(uint8_t b);

}  // namespace selfshow::terminal
