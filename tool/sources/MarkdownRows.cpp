/*
 * Builds the rows of a layout as cells and writes them out as text. Containers are pushed and
 * popped as a stack around the blocks they hold; EmitRow puts the margin and their prefixes before
 * the content, and Write turns the gathered lines into bytes with one origin each. The index list
 * in Drawing has to stay in step with the stack, which PushContainer and PopContainer see to.
 */
#include "tool/sources/MarkdownRows.h"

#include <algorithm>
#include <cstring>

#include "tool/sources/Glyphs.h"
#include "tool/sources/MarkdownPalette.h"

namespace selfshow::markdown {

// The header's field initialisers call this, so Page has to stay declared ahead of the glyphs that
// read it.
uint8_t LayoutGlyphs::In(char16_t glyph) const { return DrawGlyph(Page, glyph).Byte; }

CellRow Cells(const std::vector<uint8_t>& bytes, uint8_t colour) {
    CellRow row;
    for (uint8_t b : bytes) row.push_back(TextCell{b, colour});
    return row;
}

CellRow Cells(const char* ascii, uint8_t colour) {
    return Cells(std::vector<uint8_t>(ascii, ascii + std::strlen(ascii)), colour);
}

CellRow Spaces(size_t count) { return CellRow(count, TextCell{' ', MarkdownPalette::Text}); }

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

LaidLine Drawn(std::vector<uint8_t> codes, CellRow cells, LineOrigin origin) {
    LaidLine line;
    line.Codes = std::move(codes);
    line.Cells = std::move(cells);
    line.Origin = origin;
    return line;
}

unsigned LaidText::Indent() const {
    unsigned width = 0;
    for (size_t i : Drawing) width += static_cast<unsigned>(Containers[i].Rest.size());
    return width;
}

void LaidText::PushContainer(CellRow first, CellRow rest) {
    // A container that would pass 40 columns is stored empty, not refused, so that its pop still
    // matches: at indent 38 a prefix of 2 is kept and one of 3 is dropped.
    if (Indent() + rest.size() > DeepestIndent) first.clear(), rest.clear();
    if (!first.empty() || !rest.empty()) Drawing.push_back(Containers.size());
    Containers.push_back(Container{std::move(first), std::move(rest)});
}

void LaidText::PopContainer() {
    if (!Drawing.empty() && Drawing.back() == Containers.size() - 1) Drawing.pop_back();
    Containers.pop_back();
}

void LaidText::EmitRow(CellRow content, LineOrigin origin, std::vector<uint8_t> codes, bool fullWidth) {
    CellRow row = fullWidth && Containers.empty() ? CellRow{} : Spaces(LeftMargin);
    for (size_t i : Drawing) {
        Container& c = Containers[i];
        const CellRow& prefix = c.FirstUsed ? c.Rest : c.First;
        row.insert(row.end(), prefix.begin(), prefix.end());
        c.FirstUsed = true;
    }
    row.insert(row.end(), content.begin(), content.end());
    while (!row.empty() && row.back().Char == ' ' && row.back().Attribute == MarkdownPalette::Text) row.pop_back();
    // Held-back codes go in front of the row's own, and clearing them makes one row carry them.
    codes.insert(codes.begin(), PendingCodes.begin(), PendingCodes.end());
    PendingCodes.clear();
    Lines.push_back(Drawn(std::move(codes), std::move(row), origin));
}

// Uses Rest and leaves FirstUsed and PendingCodes alone, so a bullet or an anchor still waits for
// the next row with content.
void LaidText::EmitBlankLine(LineOrigin origin) {
    CellRow row = Spaces(LeftMargin);
    for (size_t i : Drawing) row.insert(row.end(), Containers[i].Rest.begin(), Containers[i].Rest.end());
    while (!row.empty() && row.back().Char == ' ' && row.back().Attribute == MarkdownPalette::Text) row.pop_back();
    Lines.push_back(Drawn({}, std::move(row), origin));
}

void LaidText::Write(ConvertedSource& out) const {
    for (const LaidLine& line : Lines) {
        if (line.PassedThrough) {
            out.Text.insert(out.Text.end(), line.Source.begin(), line.Source.end());
        } else {
            out.Text.insert(out.Text.end(), line.Codes.begin(), line.Codes.end());
            AppendCellRow(line.Cells, MarkdownPalette::Text, out.Text);
        }
        out.Text.push_back('\r');
        out.Text.push_back('\n');
        out.Origins.push_back(line.Origin);
    }
}

}  // namespace selfshow::markdown
