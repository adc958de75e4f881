// Build step: turns 8x16 PSF console fonts into the screenshot glyph tables,
// one glyph for each byte of each code page. A code page's own font comes
// first: without a Unicode table its glyphs stand in the code page's order,
// with one each byte's glyph is found by its character. Characters it lacks
// (and every character of a code page without a font of its own) come from
// the common fonts, through their Unicode tables, in the order given.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/CodePage.h"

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

// The glyph of a byte of the code page in a font: by the Unicode table where
// there is one, else by position, which only a code page's own font may use.
bool GlyphFor(const Font& font, bool ownFont, const selfshow::CodePage& page, unsigned byte, unsigned& glyph) {
    if (font.ByCodePoint.empty()) {
        glyph = byte;
        return ownFont && byte < font.Count;
    }
    const auto found = font.ByCodePoint.find(page.Glyph(static_cast<uint8_t>(byte)));
    if (found == font.ByCodePoint.end()) return false;
    glyph = found->second;
    return true;
}

bool LoadFont(const char* path, Font& font) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes) || !ParseFont(bytes, font)) {
        std::fprintf(stderr, "FontFromPsf: %s is no readable PSF font\n", path);
        return false;
    }
    if (font.Height != GlyphHeight || font.BytesPerGlyph != GlyphHeight) {
        std::fprintf(stderr, "FontFromPsf: %s is %u pixels high; screenshots need an 8x16 font\n", path, font.Height);
        return false;
    }
    return true;
}

std::string GlyphRows(const Font& font, unsigned glyph) {
    std::string out = "{";
    for (unsigned row = 0; row < GlyphHeight; ++row) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", font.Glyphs[size_t{glyph} * font.BytesPerGlyph + row]);
        out += std::string(row ? ", " : "") + hex;
    }
    return out + "}";
}

}  // namespace

// FontFromPsf OUT.cpp [--own N=FONT]... COMMON...
int main(int argc, char** argv) {
    std::map<unsigned, std::string> own;
    std::vector<std::string> common;
    bool usage = argc < 3;
    for (int i = 2; i < argc && !usage; ++i) {
        const std::string arg = argv[i];
        if (arg != "--own") {
            common.push_back(arg);
            continue;
        }
        const std::string value = i + 1 < argc ? argv[++i] : "";
        const size_t equals = value.find('=');
        usage = equals == 0 || equals == std::string::npos ||
                value.find_first_not_of("0123456789") != equals;
        if (!usage) own[static_cast<unsigned>(std::stoul(value.substr(0, equals)))] = value.substr(equals + 1);
    }
    if (usage || common.empty()) {
        std::fprintf(stderr, "usage: FontFromPsf OUT.cpp [--own CODEPAGE=FONT]... COMMONFONT...\n");
        return 2;
    }
    std::vector<Font> commonFonts(common.size());
    for (size_t i = 0; i < common.size(); ++i)
        if (!LoadFont(common[i].c_str(), commonFonts[i])) return 1;

    std::string out = "// Generated at build time from console fonts; one 8x16 glyph per byte of each code page.\n"
                      "#include \"tool/font/PcFont.h\"\n\nnamespace selfshow {\n\n"
                      "const uint8_t PcFontGlyphs[CodePageCount][256][PcFontHeight] = {\n";
    for (int index = 0; index < selfshow::CodePageCount; ++index) {
        selfshow::CodePage page{};
        selfshow::FindCodePage(selfshow::CodePageNumbers[index], page);
        Font ownFont;
        const auto named = own.find(page.Number);
        if (named != own.end() && !LoadFont(named->second.c_str(), ownFont)) return 1;
        out += "    // code page " + std::to_string(page.Number) + "\n    {\n";
        for (unsigned byte = 0; byte < 256; ++byte) {
            unsigned glyph = 0;
            const Font* from = nullptr;
            if (named != own.end() && GlyphFor(ownFont, true, page, byte, glyph)) from = &ownFont;
            for (size_t i = 0; !from && i < commonFonts.size(); ++i)
                if (GlyphFor(commonFonts[i], false, page, byte, glyph)) from = &commonFonts[i];
            if (!from) {
                std::fprintf(stderr, "FontFromPsf: no font has a glyph for U+%04X (byte %02Xh of code page %u)\n",
                             unsigned{page.Glyph(static_cast<uint8_t>(byte))}, byte, unsigned{page.Number});
                return 1;
            }
            out += "        " + GlyphRows(*from, glyph) + ",\n";
        }
        out += "    },\n";
    }
    out += "};\n\n}  // namespace selfshow\n";
    std::ofstream file(argv[1], std::ios::binary);
    file << out;
    return file ? 0 : 1;
}
