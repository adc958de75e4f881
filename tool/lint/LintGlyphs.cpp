// The glyphs pass: in a code page other than 437, the bytes that show
// another glyph than the author meant.
#include "tool/lint/LintPasses.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/Glyphs.h"

namespace selfshow::lint {

namespace {

// A cell of a line as the screen shows it (from column 0 on, as drawn with
// the view at the left edge): the byte shown and where it stands in the line.
struct ShownCell {
    uint8_t Byte;
    size_t Offset;
};

class GlyphLint {
public:
    explicit GlyphLint(LintedText& text) : Text(text), Page(text.Page) {}

    // Bytes that show another glyph than the author meant: a byte the code
    // page leaves unassigned (shown blank), and a byte that is line drawing
    // or a block in code page 437 but something else in this one, where the
    // frame or picture around it would join it: a text written for code page
    // 437's box drawing and read in another code page. Its arms decide: a
    // letter of the code page counts only where the 437 piece at its byte
    // reaches out to a neighbour that reaches back (a 437 block: where it
    // stands next to a block), on the same line, or above and below both (or
    // one of them and a side): a line is written next to a letter on its own
    // line on purpose, while one above or below it may be a frame under a
    // line of text that happens to meet it. So a word of the code page's own
    // letters beside a table's border, or above or under a rule or a frame,
    // is not reported.
    void Run() {
        std::vector<std::vector<ShownCell>> rows(Text.Lines.size());
        for (size_t l = 0; l < Text.Lines.size(); ++l)
            for (const Code& code : ReadCodes(Text.Lines[l]))
                if (RowOf(code.Kind).TakesColumn)
                    rows[l].push_back(ShownCell{code.Kind == CodeKind::Text ? code.Byte : uint8_t{'~'}, code.Offset});
        bool told = false;
        for (size_t l = 0; l < rows.size(); ++l)
            for (size_t c = 0; c < rows[l].size(); ++c) {
                const uint8_t b = rows[l][c].Byte;
                if (b < 0x80) continue;
                if (!Page.UpperHalf[b - 0x80]) {
                    Text.Add(l, rows[l][c].Offset, Severity::Warning,
                        "byte " + ByteName(b) + " has no glyph in code page " + PageNumber() + " and shows blank" +
                            Meant(Cp437.Glyph(b)) + ".");
                } else if (JoinsAsIn437(rows, l, c)) {
                    const char16_t meant = Cp437.Glyph(b);
                    Text.Add(l, rows[l][c].Offset, Severity::Warning,
                        "byte " + ByteName(b) + " is " + Utf8Of(Page.Glyph(b)) + " in code page " + PageNumber() +
                            ", among " + (IsBlockGlyph(meant) ? "blocks" : "line drawing") + " that code page 437's " +
                            Utf8Of(meant) + " there would join; " + Nearest(meant) + ".");
                    if (!told)
                        Text.Add(l, rows[l][c].Offset, Severity::Info,
                            "the line drawing here reads as code page 437's: a text written for code page 437 is read "
                            "with --encoding cp437 (its bytes) or built with --codepage 437.");
                    told = true;
                }
            }
    }

    std::string PageNumber() const { return std::to_string(Page.Number); }

    // Where the code page has code page 437's glyph, or its nearest to it.
    std::string Nearest(char16_t meant) const {
        const PageGlyph drawn = DrawGlyph(Page, meant);
        const std::string page = "code page " + PageNumber();
        if (drawn.Exact) return page + " has " + Utf8Of(meant) + " at " + ByteName(drawn.Byte);
        if (drawn.Shown == u'?') return page + " has no " + Utf8Of(meant) + " nor anything near it";
        return page + " has no " + Utf8Of(meant) + ", and its nearest is " + DescribeDrawn(drawn);
    }

    // For an unassigned byte, where the code page has what code page 437 shows there; empty when nowhere.
    std::string Meant(char16_t meant) const {
        if (DrawGlyph(Page, meant).Shown == u'?') return "";
        return "; where code page 437's " + Utf8Of(meant) + " is meant, " + Nearest(meant);
    }

    // Whether the 437 glyph of the cell, which this code page shows as no
    // line or block, would join the line drawing or blocks beside it.
    bool JoinsAsIn437(const std::vector<std::vector<ShownCell>>& rows, size_t l, size_t c) const {
        const uint8_t b = rows[l][c].Byte;
        const char16_t meant = Cp437.Glyph(b), shown = Page.Glyph(b);
        if (!(IsLinePiece(meant) || IsBlockGlyph(meant)) || IsLinePiece(shown) || IsBlockGlyph(shown)) return false;
        const auto neighbour = [&](Side side) -> char16_t {
            size_t row = l, column = c;
            if (side == Side::Up && l == 0) return 0;
            if (side == Side::Left && c == 0) return 0;
            if (side == Side::Up) --row;
            else if (side == Side::Down) ++row;
            else if (side == Side::Left) --column;
            else ++column;
            if (row >= rows.size() || column >= rows[row].size()) return 0;
            return Page.Glyph(rows[row][column].Byte);
        };
        constexpr Side Sides[] = {Side::Up, Side::Down, Side::Left, Side::Right};
        constexpr Side Facing[] = {Side::Down, Side::Up, Side::Right, Side::Left};
        int joins = 0;
        bool beside = false;
        for (int i = 0; i < 4; ++i) {
            const char16_t next = neighbour(Sides[i]);
            const bool joined = IsBlockGlyph(meant) ? IsBlockGlyph(next)
                                                    : ArmOf(meant, Sides[i]) != Arm::None && ArmOf(next, Facing[i]) != Arm::None;
            joins += joined;
            beside = beside || (joined && (Sides[i] == Side::Left || Sides[i] == Side::Right));
        }
        return beside || joins >= 2;
    }

private:
    LintedText& Text;
    const CodePage& Page;
};

}  // namespace

void LintGlyphs(LintedText& text) { GlyphLint(text).Run(); }

}  // namespace selfshow::lint
