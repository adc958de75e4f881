#pragma once
// The 8x16 PC font of screenshots, one glyph per code page 437 byte; each
// row is one byte, its high bit the leftmost pixel. The table is generated at
// build time from a console font (see tool/font/README.md).
#include <cstdint>

namespace selfshow {

constexpr int PcFontWidth = 8;
constexpr int PcFontHeight = 16;

extern const uint8_t PcFontGlyphs[256][PcFontHeight];

}  // namespace selfshow
