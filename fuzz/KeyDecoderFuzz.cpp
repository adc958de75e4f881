// The terminal key decoder against any bytes, in both flavours, with and
// without UTF-8: each call takes at least one byte and no more than it was
// given, asks for more only while the wait is not over, and a buffer decoded
// key after key is used up exactly.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "backends/terminal/KeyDecoder.h"

namespace {

using namespace selfshow::terminal;

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "key decoder: %s\n", what);
    std::abort();
}

// Decodes the whole buffer as the terminal reader does once input has
// stopped arriving: every call must make progress.
void DecodeAll(const uint8_t* bytes, size_t length, KeyFlavour flavour, bool utf8) {
    size_t at = 0;
    while (at < length) {
        const Decoded d = DecodeKey(bytes + at, length - at, true, flavour, utf8);
        Require(d.Status != DecodeStatus::NeedMore, "asks for more bytes after the wait");
        Require(d.Used > 0, "takes no byte");
        Require(d.Used <= length - at, "takes more bytes than it was given");
        at += d.Used;
    }
}

// While more may come: NeedMore takes nothing; a key or a drop takes what it says.
void DecodeWhileWaiting(const uint8_t* bytes, size_t length, KeyFlavour flavour, bool utf8) {
    const Decoded d = DecodeKey(bytes, length, false, flavour, utf8);
    if (d.Status == DecodeStatus::NeedMore) {
        Require(d.Used == 0, "asks for more yet takes bytes");
        return;
    }
    Require(d.Used > 0 && d.Used <= length, "takes no byte, or more than it was given");
}

}  // namespace

// Byte 0 picks the flavour and UTF-8; the rest is what the terminal sent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const KeyFlavour flavour = data[0] & 1 ? KeyFlavour::Linux : KeyFlavour::Xterm;
    const bool utf8 = data[0] & 2;
    DecodeAll(data + 1, size - 1, flavour, utf8);
    DecodeWhileWaiting(data + 1, size - 1, flavour, utf8);
    return 0;
}
