#include "tool/Encoding.h"

#include <cstdio>

#include "platform/Cp437.h"

namespace selfshow {

namespace {

// One UTF-8 sequence at i; false when malformed.
bool NextCodePoint(const std::vector<uint8_t>& s, size_t& i, char32_t& cp) {
    const uint8_t b = s[i];
    int extra = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (s[i + k] & 0xC0) != 0x80) return false;
        cp = cp << 6 | (s[i + k] & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

bool IsUtf8BeyondAscii(const std::vector<uint8_t>& s) {
    bool beyond = false;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(s, i, cp)) return false;
        beyond = beyond || cp >= 0x80;
    }
    return beyond;
}

}  // namespace

bool Utf8ToCp437(const std::vector<uint8_t>& utf8, std::vector<uint8_t>& out, std::string& error) {
    out.clear();
    size_t line = 1, column = 1;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(utf8, i, cp)) {
            error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": not UTF-8";
            return false;
        }
        uint8_t byte = 0;
        if (!Cp437FromCodePoint(cp, byte)) {
            char hex[16];
            snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
            error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": character " + hex +
                    " has no code page 437 form";
            return false;
        }
        out.push_back(byte);
        if (cp == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return true;
}

bool DecodeText(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out, std::string& error) {
    if (!IsUtf8BeyondAscii(bytes)) {
        out = bytes;
        return true;
    }
    return Utf8ToCp437(bytes, out, error);
}

std::string Cp437ToUtf8(const uint8_t* bytes, size_t count) {
    std::string out;
    char buffer[3];
    for (size_t i = 0; i < count; ++i) out.append(buffer, static_cast<size_t>(EncodeUtf8(Cp437Glyphs[bytes[i]], buffer)));
    return out;
}

}  // namespace selfshow
