// The terminal key decoder against any bytes, in both flavours, with and
// without UTF-8: each call takes at least one byte and no more than it was
// given, asks for more only while the wait is not over, a buffer decoded
// key after key is used up exactly, and bytes that arrive in two parts give
// the same keys as when they arrive at once.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// The keys a reader gets when the first `split` bytes arrive, are decoded as
// far as they go without waiting, and then the rest arrives; it waits out a
// sequence only when no more bytes are coming.
std::vector<uint16_t> KeysArriving(const uint8_t* bytes, size_t length, size_t split, KeyFlavour flavour, bool utf8) {
    std::vector<uint16_t> keys;
    size_t at = 0, arrived = split;
    while (at < length) {
        if (at == arrived) {
            arrived = length;
            continue;
        }
        Decoded d = DecodeKey(bytes + at, arrived - at, false, flavour, utf8);
        if (d.Status == DecodeStatus::NeedMore) {
            if (arrived < length) {
                arrived = length;
                continue;
            }
            d = DecodeKey(bytes + at, arrived - at, true, flavour, utf8);
        }
        Require(d.Used > 0 && d.Used <= arrived - at, "takes no byte, or more than have arrived");
        if (d.Status == DecodeStatus::Key) keys.push_back(static_cast<uint16_t>(d.Pressed.Scan << 8 | d.Pressed.Char));
        at += d.Used;
    }
    return keys;
}

}  // namespace

// Byte 0 picks the flavour and UTF-8 (bits 0 and 1) and where the bytes
// part (the rest); the bytes after it are what the terminal sent.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const KeyFlavour flavour = data[0] & 1 ? KeyFlavour::Linux : KeyFlavour::Xterm;
    const bool utf8 = data[0] & 2;
    DecodeAll(data + 1, size - 1, flavour, utf8);
    DecodeWhileWaiting(data + 1, size - 1, flavour, utf8);
    const size_t split = (size - 1) * (data[0] >> 2) / 63;
    Require(KeysArriving(data + 1, size - 1, split, flavour, utf8) == KeysArriving(data + 1, size - 1, size - 1, flavour, utf8),
            "bytes arriving in two parts give other keys than arriving at once");
    return 0;
}
