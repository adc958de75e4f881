#include "tool/sources/Glyphs.h"

#include <algorithm>
#include <iterator>

#include "tool/sources/Encoding.h"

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

// The box drawing block U+2500-257F as code page 437's pieces: heavy and
// dashed lines as the light ones with the same arms, rounded corners as the
// square ones, half lines as whole ones, diagonals as slashes. The double and
// mixed pieces are code page 437's own and stand for themselves.
constexpr char16_t BoxDrawingStandIns[] =
    u"──││──││──││┌┌┌┌┐┐┐┐└└└└┘┘┘┘├├├├├├├├┤┤┤┤┤┤┤┤┬┬┬┬┬┬┬┬┴┴┴┴┴┴┴┴┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼┼──││"
    u"═║╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬┌┐┘└/\\X─│─│─│─│─│─│";
static_assert(std::size(BoxDrawingStandIns) == 0x80 + 1);

// The block elements U+2580-259F: eighths as the nearest half or whole block,
// one quadrant as the half block it lies in, three as the whole block, two
// across a diagonal as the middle shade.
constexpr char16_t BlockStandIns[] = u"▀_▄▄▄▄█████▌▌▌▌▌▐░▒▓▀▐▄▄▀█▒██▀▒█";
static_assert(std::size(BlockStandIns) == 0x20 + 1);

struct SymbolFallback {
    char32_t CodePoint;
    const char16_t* Instead;
};

// Checks, crosses, bullets, stars, boxes and arrows that authors write.
constexpr SymbolFallback SymbolFallbacks[] = {
    {0x2713, u"√"}, {0x2714, u"√"}, {0x2705, u"√"}, {0x2611, u"[√]"}, {0x2610, u"[ ]"}, {0x2612, u"[x]"},
    {0x2715, u"x"}, {0x2716, u"x"}, {0x2717, u"x"}, {0x2718, u"x"}, {0x274C, u"x"}, {0x274E, u"x"},
    {0x25AA, u"■"}, {0x25AB, u"■"}, {0x25FE, u"■"}, {0x25FC, u"■"}, {0x25A1, u"[ ]"}, {0x25CF, u"•"},
    {0x25E6, u"∙"}, {0x2219, u"∙"}, {0x2043, u"-"}, {0x2023, u"►"}, {0x25B6, u"►"}, {0x25C0, u"◄"},
    {0x25B8, u"►"}, {0x25C2, u"◄"}, {0x25B4, u"▲"}, {0x25BE, u"▼"}, {0x25C6, u"♦"}, {0x25C7, u"♦"},
    {0x2605, u"*"}, {0x2606, u"*"}, {0x2736, u"*"}, {0x2731, u"*"}, {0x2022, u"•"},
    {0x21D2, u"=>"}, {0x21D0, u"<="}, {0x21D4, u"<=>"}, {0x27F6, u"→"}, {0x27F5, u"←"}, {0x279C, u"→"},
    {0x2794, u"→"}, {0x27A1, u"→"}, {0x2B05, u"←"}, {0x2B06, u"↑"}, {0x2B07, u"↓"}, {0x21E8, u"→"},
    {0x2197, u"/"}, {0x2198, u"\\"}, {0x2196, u"\\"}, {0x2199, u"/"},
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

std::u16string_view SymbolStandIn(char32_t codePoint) {
    if (codePoint >= 0x2500 && codePoint < 0x2580) return {&BoxDrawingStandIns[codePoint - 0x2500], 1};
    if (codePoint >= 0x2580 && codePoint < 0x25A0) return {&BlockStandIns[codePoint - 0x2580], 1};
    for (const SymbolFallback& fallback : SymbolFallbacks)
        if (fallback.CodePoint == codePoint) return fallback.Instead;
    return {};
}

std::string DescribeDrawn(const PageGlyph& drawn) {
    return Utf8Of(drawn.Shown) + (drawn.Byte >= 0x80 ? " (" + ByteName(drawn.Byte) + ")" : "");
}

}  // namespace selfshow
