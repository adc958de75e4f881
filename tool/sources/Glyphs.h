#pragma once
// The glyphs that frames and pictures are drawn with: the box-drawing pieces
// of code page 437 with the arms each reaches out with, its blocks, and the
// marks the converters draw. The code pages keep them at different bytes or
// lack some of them (850, 852 and 857 have no lines of mixed weight, no left
// or right half blocks, no ∙ and no √), so whoever draws one asks here for
// the byte of the document's code page, and gets the nearest glyph it has
// where it lacks one (Glyphs.cpp holds the one table of these fallbacks).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CodePage.h"

namespace selfshow {

// The weight of a line leaving a piece towards one side of its cell.
enum class Arm : uint8_t { None, Single, Double };
enum class Side : uint8_t { Up, Down, Left, Right };

// The arm of a glyph towards a side: None for a glyph that is no line piece.
Arm ArmOf(char16_t glyph, Side side);
// Whether the glyph is one of code page 437's line pieces (B3h-DAh).
bool IsLinePiece(char16_t glyph);
// Whether it is one of its blocks and shades, which join one another, not lines.
bool IsBlockGlyph(char16_t glyph);

// A glyph as a code page draws it: the byte, the glyph that byte shows, and
// whether it is the glyph asked for. Where the code page lacks it: a line
// piece of double or mixed weight is drawn as the single piece with the same
// arms, one the code page has no line drawing for in ASCII (-, |, + and = for
// a double horizontal line), any other glyph as its fallback in the table;
// a glyph without even that as "?".
struct PageGlyph {
    uint8_t Byte;
    char16_t Shown;
    bool Exact;
};
PageGlyph DrawGlyph(const CodePage& page, char16_t glyph);

// What stands in for a symbol that no code page has, as code page 437
// glyphs (each drawn in the document's code page by DrawGlyph) or ASCII:
// checks as √, crosses as x, heavy, dashed and rounded box lines as the
// light ones, eighth and quadrant blocks as the nearest half or whole block,
// bullets, stars and arrows as their nearest marks. Empty for a character
// that is no such symbol.
std::u16string_view SymbolStandIn(char32_t codePoint);

// A drawn glyph as messages name it: "┌ (DAh)", an ASCII one alone: "+".
std::string DescribeDrawn(const PageGlyph& drawn);

}  // namespace selfshow
