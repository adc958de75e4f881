#include "tool/Glyphs.h"

#include <algorithm>
#include <iterator>

#include "tool/Encoding.h"

namespace selfshow {

namespace {

struct LinePiece {
    char16_t Glyph;
    Arm Arms[4];  // up, down, left, right
};

constexpr Arm N = Arm::None, S = Arm::Single, D = Arm::Double;

// The 40 box-drawing pieces of code page 437.
constexpr LinePiece LinePieces[] = {
    {u'─', {N, N, S, S}}, {u'│', {S, S, N, N}}, {u'┌', {N, S, N, S}}, {u'┐', {N, S, S, N}},
    {u'└', {S, N, N, S}}, {u'┘', {S, N, S, N}}, {u'├', {S, S, N, S}}, {u'┤', {S, S, S, N}},
    {u'┬', {N, S, S, S}}, {u'┴', {S, N, S, S}}, {u'┼', {S, S, S, S}},
    {u'═', {N, N, D, D}}, {u'║', {D, D, N, N}}, {u'╒', {N, S, N, D}}, {u'╓', {N, D, N, S}},
    {u'╔', {N, D, N, D}}, {u'╕', {N, S, D, N}}, {u'╖', {N, D, S, N}}, {u'╗', {N, D, D, N}},
    {u'╘', {S, N, N, D}}, {u'╙', {D, N, N, S}}, {u'╚', {D, N, N, D}}, {u'╛', {S, N, D, N}},
    {u'╜', {D, N, S, N}}, {u'╝', {D, N, D, N}}, {u'╞', {S, S, N, D}}, {u'╟', {D, D, N, S}},
    {u'╠', {D, D, N, D}}, {u'╡', {S, S, D, N}}, {u'╢', {D, D, S, N}}, {u'╣', {D, D, D, N}},
    {u'╤', {N, S, D, D}}, {u'╥', {N, D, S, S}}, {u'╦', {N, D, D, D}}, {u'╧', {S, N, D, D}},
    {u'╨', {D, N, S, S}}, {u'╩', {D, N, D, D}}, {u'╪', {S, S, D, D}}, {u'╫', {D, D, S, S}},
    {u'╬', {D, D, D, D}},
};

constexpr char16_t BlockGlyphs[] = {u'░', u'▒', u'▓', u'█', u'▄', u'▀', u'▌', u'▐'};

// What stands in for a glyph that a code page lacks: the first of these it
// has. The last is ASCII, which every code page has. Line pieces are drawn
// by the rule of DrawGlyph instead.
struct GlyphFallback {
    char16_t Glyph;
    char16_t Instead[2];  // 0 where there is one only
};

constexpr GlyphFallback GlyphFallbacks[] = {
    {u'▌', {u'▒', u'#'}},  // a half block: the shade that covers half the cell
    {u'▐', {u'▒', u'#'}},
    {u'■', {u'*'}},        // the first bullet
    {u'∙', {u'·', u'*'}},  // the second bullet
    {u'·', {u'.'}},
    {u'√', {u'x'}},        // a task's check mark: [x], as Markdown writes it
    {u'≡', {u'='}}, {u'≥', {u'>'}}, {u'≤', {u'<'}}, {u'≈', {u'~'}}, {u'±', {u'+'}},
    {u'÷', {u'/'}}, {u'⌐', {u'¬', u'-'}}, {u'¬', {u'-'}}, {u'²', {u'2'}}, {u'ⁿ', {u'n'}},
};

const LinePiece* PieceOf(char16_t glyph) {
    const auto found = std::find_if(std::begin(LinePieces), std::end(LinePieces),
                                    [&](const LinePiece& piece) { return piece.Glyph == glyph; });
    return found == std::end(LinePieces) ? nullptr : found;
}

// The single-weight piece with the arms of this one.
char16_t SinglePiece(const LinePiece& piece) {
    for (const LinePiece& single : LinePieces) {
        bool same = true;
        for (int side = 0; side < 4; ++side) same = same && (single.Arms[side] == N) == (piece.Arms[side] == N);
        if (same && std::count(std::begin(single.Arms), std::end(single.Arms), D) == 0) return single.Glyph;
    }
    return piece.Glyph;
}

// A line piece in ASCII: a horizontal line, a vertical one, or a crossing.
char16_t AsciiPiece(const LinePiece& piece) {
    const bool across = piece.Arms[2] != N || piece.Arms[3] != N, upright = piece.Arms[0] != N || piece.Arms[1] != N;
    if (across && upright) return u'+';
    if (upright) return u'|';
    return piece.Arms[2] == D ? u'=' : u'-';
}

bool Has(const CodePage& page, char16_t glyph, PageGlyph& drawn) {
    uint8_t byte = 0;
    if (!glyph || !page.ByteOf(glyph, byte)) return false;
    drawn = PageGlyph{byte, glyph, false};
    return true;
}

}  // namespace

Arm ArmOf(char16_t glyph, Side side) {
    const LinePiece* piece = PieceOf(glyph);
    return piece ? piece->Arms[static_cast<int>(side)] : Arm::None;
}

bool IsLinePiece(char16_t glyph) { return PieceOf(glyph) != nullptr; }

bool IsBlockGlyph(char16_t glyph) {
    return std::find(std::begin(BlockGlyphs), std::end(BlockGlyphs), glyph) != std::end(BlockGlyphs);
}

PageGlyph DrawGlyph(const CodePage& page, char16_t glyph) {
    PageGlyph drawn{'?', u'?', false};
    if (Has(page, glyph, drawn)) {
        drawn.Exact = true;
        return drawn;
    }
    if (const LinePiece* piece = PieceOf(glyph)) {
        if (!Has(page, SinglePiece(*piece), drawn)) Has(page, AsciiPiece(*piece), drawn);
        return drawn;
    }
    for (const GlyphFallback& fallback : GlyphFallbacks)
        if (fallback.Glyph == glyph)
            for (char16_t instead : fallback.Instead)
                if (Has(page, instead, drawn)) return drawn;
    return drawn;
}

std::string DescribeDrawn(const PageGlyph& drawn) {
    return Utf8Of(drawn.Shown) + (drawn.Byte >= 0x80 ? " (" + ByteName(drawn.Byte) + ")" : "");
}

}  // namespace selfshow
