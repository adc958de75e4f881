#pragma once
// The 8x16 PC fonts of screenshots and the page, one glyph per byte of each
// code page; each row is one byte, its high bit the leftmost pixel. The
// tables are generated at build time from console fonts (see
// tool/font/README.md).
#include <cstdint>

#include "platform/CodePage.h"

namespace selfshow {

constexpr int PcFontWidth = 8;
constexpr int PcFontHeight = 16;

// In the order of CodePageNumbers.
extern const uint8_t PcFontGlyphs[CodePageCount][256][PcFontHeight];

// The glyph of a byte in the code page's font.
inline const uint8_t* PcFontGlyph(const CodePage& page, uint8_t byte) {
    return PcFontGlyphs[CodePageIndex(page.Number)][byte];
}

}  // namespace selfshow
