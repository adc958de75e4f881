#pragma once
// Hex as the tool writes it: capital digits, as the document's colour codes
// are written and as DOS listings give bytes and positions ("1Ah", "100Dh").
#include <cstdint>
#include <string>

namespace selfshow {

// The capital hex digit of value's low four bits.
constexpr char HexDigit(uint32_t value) { return "0123456789ABCDEF"[value & 0xF]; }

// value in capital hex digits, at least digits of them with zeros in front:
// HexDigits(0x4E, 2) is "4E", HexDigits(0x1F600, 4) is "1F600".
inline std::string HexDigits(uint32_t value, size_t digits) {
    std::string out;
    do {
        out.insert(out.begin(), HexDigit(value));
        value >>= 4;
    } while (value != 0 || out.size() < digits);
    return out;
}

}  // namespace selfshow
