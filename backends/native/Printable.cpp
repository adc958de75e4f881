/*
 * Makes arbitrary bytes fit to show in a terminal. WritePrintable asks PrintableSequence at each
 * position how many bytes form one printable character, copies those, and escapes a single byte
 * where the answer is 0. The output gets no closing zero.
 */
#include "backends/native/Printable.h"

namespace selfshow::native {

namespace {

// Length of the valid UTF-8 sequence at in (1 to 4), or 0; code points that
// are controls (C1) count as invalid here, so they are escaped.
size_t PrintableSequence(const uint8_t* in, size_t length) {
    // Reads a byte at once, so length must be at least 1.
    const uint8_t lead = in[0];
    if (lead >= 0x20 && lead < 0x7F) return 1;
    size_t size = 0;
    uint32_t code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) size = 2, code = lead & 0x1Fu, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) size = 3, code = lead & 0x0Fu, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) size = 4, code = lead & 0x07u, least = 0x10000;
    else return 0;
    if (size > length) return 0;
    for (size_t i = 1; i < size; ++i) {
        if ((in[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (in[i] & 0x3Fu);
    }
    const bool c1 = code >= 0x80 && code <= 0x9F;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // The bytes E0h 80h AFh decode to 2Fh, below the 800h that three bytes must reach, and are
    // refused.
    if (code < least || code > 0x10FFFF || c1 || surrogate) return 0;
    return size;
}

}  // namespace

size_t WritePrintable(const uint8_t* in, size_t length, char* out, size_t capacity) {
    constexpr char Hex[] = "0123456789abcdef";
    size_t written = 0;
    for (size_t i = 0; i < length;) {
        const size_t sequence = PrintableSequence(in + i, length - i);
        if (sequence == 0) {
            if (written + PrintableExpansion > capacity) break;
            out[written++] = '\\';
            out[written++] = 'x';
            out[written++] = Hex[in[i] >> 4];
            out[written++] = Hex[in[i] & 0x0F];
            // Only one byte is consumed, so C2h 9Bh, a C1 control, comes out as \xc2\x9b.
            ++i;
            continue;
        }
        if (written + sequence > capacity) break;
        for (size_t k = 0; k < sequence; ++k) out[written++] = static_cast<char>(in[i + k]);
        i += sequence;
    }
    return written;
}

}  // namespace selfshow::native
