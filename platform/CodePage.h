#pragma once
// The code pages a document can be written in, as Unicode: the glyph a PC
// shows for each byte. Bytes 20h-7Eh are ASCII in every one. Bytes 01h-1Fh
// and 7Fh show the PC's own glyphs, the same in every code page, since the
// display adapter draws them whatever the code page; byte 00h is a blank cell
// and is given as a space. Bytes 80h-FFh are the code page's own, from the
// tables generated at build time from the C library (CodePageTables.h); a
// byte a code page leaves unassigned shows blank, as its PC font draws it.
#include <stdint.h>

#include "platform/CodePageTables.h"

namespace selfshow {

constexpr uint16_t DefaultCodePage = 437;

// The PC's glyphs of bytes 00h-1Fh; 7Fh is the house.
inline constexpr char16_t PcControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t PcHouseGlyph = 0x2302;

struct CodePage {
    uint16_t Number;
    const char16_t* UpperHalf;  // bytes 80h-FFh; 0 where unassigned

    constexpr char16_t Glyph(uint8_t byte) const {
        if (byte < 0x20) return PcControlGlyphs[byte];
        if (byte == 0x7F) return PcHouseGlyph;
        if (byte < 0x80) return byte;
        const char16_t glyph = UpperHalf[byte - 0x80];
        return glyph ? glyph : char16_t{0x20};
    }

    // The byte that shows a Unicode character: ASCII, controls included, as
    // itself, anything else as the byte whose glyph it is, the code page's
    // own bytes 80h-FFh first (a pilcrow or section sign that a code page
    // also has there is written as that byte, which a printer of the code
    // page prints too). False when the code page has no such character.
    constexpr bool ByteOf(char32_t codePoint, uint8_t& byte) const {
        if (codePoint < 0x80) {
            byte = static_cast<uint8_t>(codePoint);
            return true;
        }
        for (int b = 0x80; b < 0x100; ++b) {
            if (UpperHalf[b - 0x80] && UpperHalf[b - 0x80] == codePoint) {
                byte = static_cast<uint8_t>(b);
                return true;
            }
        }
        for (int b = 1; b < 0x20; ++b) {
            if (PcControlGlyphs[b] == codePoint) {
                byte = static_cast<uint8_t>(b);
                return true;
            }
        }
        if (codePoint != PcHouseGlyph) return false;
        byte = 0x7F;
        return true;
    }
};

// Where a code page stands in CodePageNumbers; 0, the default's place, for an unknown one.
constexpr int CodePageIndex(uint16_t number) {
    for (int i = 0; i < CodePageCount; ++i)
        if (CodePageNumbers[i] == number) return i;
    return 0;
}

// Whether a number is one of CodePageNumbers.
constexpr bool IsKnownCodePage(uint16_t number) { return CodePageNumbers[CodePageIndex(number)] == number; }

// The code page of a number; false when it is none of CodePageNumbers.
constexpr bool FindCodePage(uint16_t number, CodePage& page) {
    const int index = CodePageIndex(number);
    if (!IsKnownCodePage(number)) return false;
    page = CodePage{number, CodePageUpperHalves[index]};
    return true;
}

// What the viewer's fields and search know of a code page, by its place in
// CodePageNumbers. Code page 437 keeps what its readers always had: the
// fields take bytes 1Ch-7Fh, search folds a-z. In the others a field also
// takes every byte the code page has a glyph for, and search folds every
// pair of capital and small letter the code page has (CodePageUpperCapitals,
// made from the tables).
constexpr uint8_t FirstFieldByte = 0x1C, LastAsciiFieldByte = 0x7F;
constexpr bool FieldTakes(int pageIndex, uint8_t byte) {
    if (byte >= FirstFieldByte && byte <= LastAsciiFieldByte) return true;
    return pageIndex > 0 && pageIndex < CodePageCount && byte >= 0x80 && CodePageUpperHalves[pageIndex][byte - 0x80] != 0;
}
// The bytes 80h-FFh a field takes, as the DOS viewer holds them: bit n of
// group g is byte 80h + 8g + n.
constexpr uint8_t UpperFieldGroups = 16;
constexpr uint8_t UpperFieldBits(int pageIndex, int group) {
    uint8_t bits = 0;
    for (int n = 0; n < 8; ++n)
        if (FieldTakes(pageIndex, static_cast<uint8_t>(0x80 + 8 * group + n))) bits = static_cast<uint8_t>(bits | 1 << n);
    return bits;
}
constexpr uint8_t CapitalIn(int pageIndex, uint8_t byte) {
    if (byte < 0x80) return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 0x20) : byte;
    return CodePageUpperCapitals[pageIndex > 0 && pageIndex < CodePageCount ? pageIndex : 0][byte - 0x80];
}

static_assert(CodePageNumbers[0] == DefaultCodePage);
inline constexpr CodePage Cp437{DefaultCodePage, CodePageUpperHalves[0]};

// The one language a code page is made for, as a language tag; empty for
// the code pages that serve many (437, 850, 852, 865).
struct CodePageLanguageRow {
    uint16_t Number;
    const char* Language;
};
inline constexpr CodePageLanguageRow CodePageLanguages[] = {
    {737, "el"}, {857, "tr"}, {860, "pt"}, {863, "fr"}, {866, "ru"},
};
constexpr const char* CodePageLanguage(uint16_t number) {
    for (const CodePageLanguageRow& row : CodePageLanguages)
        if (row.Number == number) return row.Language;
    return "";
}

// UTF-8 of a code point below 10000h into out (at most 3 bytes); returns the length.
inline int EncodeUtf8(char16_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | codePoint >> 6);
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    out[0] = static_cast<char>(0xE0 | codePoint >> 12);
    out[1] = static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
    out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 3;
}

}  // namespace selfshow
