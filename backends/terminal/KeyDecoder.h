#pragma once
// Turns the bytes a terminal sends for keys into the (scan code, character
// code) pairs a PC keyboard delivers. Plain C++ with no runtime, so the native
// stub links it too.
#include <stddef.h>
#include <stdint.h>

#include "platform/CodePage.h"
#include "platform/Keys.h"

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
// are UTF-8 text, turned into characters of the document's code page (a
// character it lacks is no key).
Decoded DecodeKey(const uint8_t* bytes, size_t length, bool complete, KeyFlavour flavour, bool utf8,
                  const CodePage& page = Cp437);

}  // namespace selfshow::terminal
