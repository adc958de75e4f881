#pragma once
// The rows a Markdown document is laid out in: 80 columns with a margin
// either side, the bars and bullets of the blocks that hold a row in front
// of it, and the glyphs they are drawn with in the document's code page.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "tool/sources/CellText.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow::markdown {

constexpr unsigned LeftMargin = 2;
constexpr unsigned RightMargin = 2;
constexpr unsigned TextWidth = ScreenColumns - LeftMargin - RightMargin;
// Containers indent no further than this, so that text keeps room to read.
constexpr unsigned DeepestIndent = 40;

// Box drawing of a table: corners, tees and cross.
struct TableBorder {
    uint8_t Left, Middle, Right;
};

// The glyphs the layout draws, as bytes of the document's code page: each
// the code page's own where it has it, else the nearest it has (tool/sources/Glyphs.h).
struct LayoutGlyphs {
    explicit LayoutGlyphs(const CodePage& page) : Page(page) {}

    const CodePage Page;
    const uint8_t DoubleRule = In(u'═');
    const uint8_t SingleRule = In(u'─');
    const uint8_t Bar = In(u'│');  // a quote's bar, a table's sides
    const uint8_t CheckMark = In(u'√');
    // Bullets by depth: ■, ∙, -, and round again.
    const uint8_t Bullets[3] = {In(u'■'), In(u'∙'), '-'};
    const TableBorder TableTop{In(u'┌'), In(u'┬'), In(u'┐')};
    const TableBorder TableMiddle{In(u'├'), In(u'┼'), In(u'┤')};
    const TableBorder TableBottom{In(u'└'), In(u'┴'), In(u'┘')};

private:
    uint8_t In(char16_t glyph) const;
};

CellRow Cells(const std::vector<uint8_t>& bytes, uint8_t colour);
CellRow Cells(const char* ascii, uint8_t colour);
CellRow Spaces(size_t count);
std::vector<uint8_t> Bytes(const std::string& text);

// One line of the layout: codes that take no column (an anchor), then cells;
// or a line of document source passed through as it is.
struct LaidLine {
    std::vector<uint8_t> Codes;
    CellRow Cells;
    LineOrigin Origin;
    bool PassedThrough = false;
    std::vector<uint8_t> Source;
};

LaidLine Drawn(std::vector<uint8_t> codes, CellRow cells, LineOrigin origin);

// The laid-out lines so far, and the blocks that hold the next: a quote's
// bar, a list item's bullet.
class LaidText {
public:
    std::vector<LaidLine> Lines;
    bool PendingBlank = false;         // a blank line goes before the next block
    std::vector<uint8_t> PendingCodes;  // codes the next row carries

    // The columns the containers take in front of a row, and what is left for its text.
    unsigned Indent() const;
    unsigned Width() const { return TextWidth - std::min(Indent(), DeepestIndent); }
    bool Contained() const { return !Containers.empty(); }
    void PushContainer(CellRow first, CellRow rest);
    void PopContainer();

    // A row behind the margin and the containers' prefixes (a full-width one
    // outside any container starts at column 0), its trailing blanks dropped.
    void EmitRow(CellRow content, LineOrigin origin, std::vector<uint8_t> codes = {}, bool fullWidth = false);
    void EmitBlankLine(LineOrigin origin);
    // The lines as the document's text, one origin each.
    void Write(ConvertedSource& out) const;

private:
    // A block that indents what it holds.
    struct Container {
        CellRow First;  // on the first line of what it holds
        CellRow Rest;   // on the lines after it
        bool FirstUsed = false;
    };
    std::vector<Container> Containers;
    // The containers that draw cells, by their index in Containers: the
    // indent holds few, however deep the nesting, and each row walks these.
    std::vector<size_t> Drawing;
};

}  // namespace selfshow::markdown
