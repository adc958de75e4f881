// Build step: turns an 8x16 PSF console font into the screenshot glyph table,
// one glyph for each code page 437 byte, chosen through the font's Unicode
// table so that the font's own glyph order does not matter.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Cp437.h"

namespace {

constexpr unsigned GlyphHeight = 16;

struct Font {
    unsigned Count = 0;
    unsigned Height = 0;
    unsigned BytesPerGlyph = 0;
    std::vector<uint8_t> Glyphs;
    std::map<char32_t, unsigned> ByCodePoint;
};

bool ReadAll(const char* path, std::vector<uint8_t>& bytes) {
    gzFile in = gzopen(path, "rb");  // reads plain files too
    if (!in) return false;
    uint8_t buffer[4096];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    gzclose(in);
    return got == 0;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// Version 1: 2-byte magic, mode, height; 16-bit Unicode table entries ending in FFFFh.
bool ParsePsf1(const std::vector<uint8_t>& b, Font& font) {
    const uint8_t mode = b[2];
    font.Count = mode & 1 ? 512 : 256;
    font.Height = font.BytesPerGlyph = b[3];
    const size_t tableAt = 4 + size_t{font.Count} * font.BytesPerGlyph;
    if (b.size() < tableAt) return false;
    font.Glyphs.assign(b.begin() + 4, b.begin() + static_cast<long>(tableAt));
    if (!(mode & 2)) return true;
    unsigned glyph = 0;
    for (size_t i = tableAt; i + 1 < b.size() && glyph < font.Count; i += 2) {
        const char32_t u = b[i] | b[i + 1] << 8;
        if (u == 0xFFFF) ++glyph;
        else if (u != 0xFFFE) font.ByCodePoint.emplace(u, glyph);
    }
    return true;
}

// One UTF-8 sequence of a version 2 Unicode table.
char32_t NextUtf8(const std::vector<uint8_t>& b, size_t& i) {
    const uint8_t lead = b[i++];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t cp = extra ? lead & (0x3F >> extra) : lead;
    while (extra-- > 0 && i < b.size()) cp = cp << 6 | (b[i++] & 0x3F);
    return cp;
}

bool ParsePsf2(const std::vector<uint8_t>& b, Font& font) {
    if (b.size() < 32) return false;
    const uint32_t headerSize = Le32(b, 8), flags = Le32(b, 12);
    font.Count = Le32(b, 16);
    font.BytesPerGlyph = Le32(b, 20);
    font.Height = Le32(b, 24);
    if (Le32(b, 28) != 8) return false;
    const size_t tableAt = headerSize + size_t{font.Count} * font.BytesPerGlyph;
    if (b.size() < tableAt) return false;
    font.Glyphs.assign(b.begin() + headerSize, b.begin() + static_cast<long>(tableAt));
    if (!(flags & 1)) return true;
    unsigned glyph = 0;
    bool inSequence = false;
    for (size_t i = tableAt; i < b.size() && glyph < font.Count;) {
        if (b[i] == 0xFF) {
            ++glyph;
            ++i;
            inSequence = false;
        } else if (b[i] == 0xFE) {
            ++i;
            inSequence = true;  // combining sequences name no single code point
        } else {
            const char32_t cp = NextUtf8(b, i);
            if (!inSequence) font.ByCodePoint.emplace(cp, glyph);
        }
    }
    return true;
}

bool ParseFont(const std::vector<uint8_t>& b, Font& font) {
    if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) return ParsePsf1(b, font);
    if (b.size() >= 4 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) return ParsePsf2(b, font);
    return false;
}

// The font's glyph for a byte: by the Unicode table where there is one, else by position.
bool GlyphFor(const Font& font, unsigned byte, unsigned& glyph) {
    if (font.ByCodePoint.empty()) {
        glyph = byte;
        return byte < font.Count;
    }
    const auto found = font.ByCodePoint.find(selfshow::Cp437Glyphs[byte]);
    if (found == font.ByCodePoint.end()) return false;
    glyph = found->second;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: FontFromPsf FONT.psf[.gz] OUT.cpp\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    Font font;
    if (!ReadAll(argv[1], bytes) || !ParseFont(bytes, font)) {
        std::fprintf(stderr, "FontFromPsf: %s is no readable PSF font\n", argv[1]);
        return 1;
    }
    if (font.Height != GlyphHeight || font.BytesPerGlyph != GlyphHeight) {
        std::fprintf(stderr, "FontFromPsf: %s is %u pixels high; screenshots need an 8x16 font\n", argv[1],
                     font.Height);
        return 1;
    }
    std::string out = "// Generated at build time from " + std::string(argv[1]) +
                      "; one 8x16 glyph per code page 437 byte.\n#include \"tool/PcFont.h\"\n\n"
                      "namespace selfshow {\n\nconst uint8_t PcFontGlyphs[256][PcFontHeight] = {\n";
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned glyph = 0;
        if (!GlyphFor(font, byte, glyph)) {
            std::fprintf(stderr, "FontFromPsf: %s has no glyph for U+%04X (byte %02Xh)\n", argv[1],
                         unsigned{selfshow::Cp437Glyphs[byte]}, byte);
            return 1;
        }
        out += "    {";
        for (unsigned row = 0; row < GlyphHeight; ++row) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", font.Glyphs[size_t{glyph} * font.BytesPerGlyph + row]);
            out += std::string(row ? ", " : "") + hex;
        }
        out += "},\n";
    }
    out += "};\n\n}  // namespace selfshow\n";
    std::ofstream file(argv[2], std::ios::binary);
    file << out;
    return file ? 0 : 1;
}
