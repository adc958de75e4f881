#pragma once
// The environment block of the program segment prefix as every back end
// gives it (EnvironmentByte): entries name=value, each ending in NUL, then an
// empty entry. COMSPEC comes first, so that the viewer finds its interpreter
// within the few bytes it scans. Freestanding.
#include <stddef.h>
#include <stdint.h>

namespace selfshow {

constexpr char ComspecName[] = "COMSPEC=";
constexpr size_t ComspecNameLength = sizeof ComspecName - 1;

template <size_t Capacity>
class EnvironmentBlock {
public:
    // An entry of two parts (name=value whole, or a name= and its value);
    // one that would not fit with the block's end is left out. Characters
    // beyond ASCII of a wide text are given as '?'.
    template <class Char>
    constexpr void Add(const char* head, const Char* tail) { Add(head, tail, LengthOf(tail)); }
    template <class Char>
    constexpr void Add(const char* head, const Char* tail, size_t tailLength) {
        const size_t headLength = LengthOf(head);
        if (Length + headLength + tailLength + 2 > Capacity) return;
        for (size_t i = 0; i < headLength; ++i) Bytes[Length++] = static_cast<uint8_t>(head[i]);
        for (size_t i = 0; i < tailLength; ++i) Bytes[Length++] = ByteOf(tail[i]);
        Bytes[Length++] = 0;
    }
    // The COMSPEC entry, naming this interpreter: the first to add.
    template <class Char>
    constexpr void AddComspec(const Char* interpreter) { Add(ComspecName, interpreter); }
    // Empty again.
    constexpr void Clear() { Length = 0; }

    // The byte at an offset from the block's start; 0 past its end.
    constexpr uint8_t Byte(uint16_t offset) const { return offset < Length ? Bytes[offset] : 0; }

private:
    template <class Char>
    static constexpr size_t LengthOf(const Char* text) {
        size_t length = 0;
        while (text[length]) ++length;
        return length;
    }
    static constexpr uint8_t ByteOf(char c) { return static_cast<uint8_t>(c); }
    template <class Char>
    static constexpr uint8_t ByteOf(Char c) { return c < 0x80 ? static_cast<uint8_t>(c) : '?'; }

    uint8_t Bytes[Capacity] = {};
    size_t Length = 0;
};

// The room a back end gives its environment: what DOS gives one at most.
constexpr size_t EnvironmentRoom = 32768;

}  // namespace selfshow
