/*
 * Turns text and bytes into JSON-ready strings; the two functions share no state.
 */
#include "tool/Json.h"

#include <cstdio>

namespace selfshow {

// Bytes from 80h up pass through unchanged, so UTF-8 input stays UTF-8; the unsigned loop variable
// keeps them out of the control range.
std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Three bytes make four digits, and = fills the places of missing bytes: the single byte 01h gives
// "AQ==", no bytes give an empty string.
std::string Base64(const uint8_t* bytes, size_t count) {
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < count; i += 3) {
        const uint32_t chunk = uint32_t{bytes[i]} << 16 | (i + 1 < count ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < count ? bytes[i + 2] : 0);
        out += Digits[chunk >> 18 & 63];
        out += Digits[chunk >> 12 & 63];
        out += i + 1 < count ? Digits[chunk >> 6 & 63] : '=';
        out += i + 2 < count ? Digits[chunk & 63] : '=';
    }
    return out;
}

}  // namespace selfshow
