/*
 * Escapes text for JSON and turns bytes into Base64 and back. Encoder and decoder share one digit
 * table, in which a digit's place is its value.
 */
#include "tool/common/Json.h"

#include <cstdio>
#include <cstring>

namespace selfshow {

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

namespace {
constexpr char Base64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64(const uint8_t* bytes, size_t count) {
    const char* Digits = Base64Digits;
    std::string out;
    for (size_t i = 0; i < count; i += 3) {
        // Three bytes make 24 bits, cut into four digits. Absent bytes count as zero: the single
        // byte 4Dh gives "TQ==".
        const uint32_t chunk = uint32_t{bytes[i]} << 16 | (i + 1 < count ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < count ? bytes[i + 2] : 0);
        out += Digits[chunk >> 18 & 63];
        out += Digits[chunk >> 12 & 63];
        out += i + 1 < count ? Digits[chunk >> 6 & 63] : '=';
        out += i + 2 < count ? Digits[chunk & 63] : '=';
    }
    return out;
}

bool FromBase64(const std::string& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    uint32_t chunk = 0;
    int digits = 0;
    size_t padding = 0;
    for (char c : text) {
        if (c == '=') {
            ++padding;
            // Padding counts as a zero digit so that the group still fills; the bytes it adds are
            // cut off at the end.
            c = 'A';
        } else if (padding) {
            return false;  // nothing follows the padding
        }
        // strchr also finds the table's closing NUL, so a NUL character is turned away first.
        const char* at = c ? std::strchr(Base64Digits, c) : nullptr;
        if (!at) return false;
        chunk = chunk << 6 | static_cast<uint32_t>(at - Base64Digits);
        if (++digits < 4) continue;
        for (int shift = 16; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(chunk >> shift));
        chunk = 0;
        digits = 0;
    }
    // Digits left over mean a cut group, such as "TQ=".
    if (digits != 0 || padding > 2 || padding > bytes.size()) return false;
    bytes.resize(bytes.size() - padding);
    return true;
}

}  // namespace selfshow
