#pragma once
// Rows of screen cells written as document text, for the converters that lay
// a document out cell by cell (Markdown, ANSI art).
#include <cstdint>
#include <string>
#include <vector>

namespace selfshow {

struct TextCell {
    uint8_t Char = ' ';  // a byte of the document's code page
    uint8_t Attribute = 0x17;
};

using CellRow = std::vector<TextCell>;

// Appends the cells as document text, without a line end, in as few colour
// codes as give the same cells. The viewer's colour carries from one line to
// the next and into the blanks that clearing and scrolling make, so every
// line is written to start and end in base: a code stands where the
// attribute first differs from base, where it changes, and at the end when
// the last cell is not in base. A tilde is written as the pair that shows one,
// and where the bytes behind the pair would start a code with its second
// tilde, a colour code that changes nothing follows the pair: a view cut
// sideways between the two tildes then brings no code alive.
void AppendCellRow(const CellRow& row, uint8_t base, std::vector<uint8_t>& text);

// Appends a colour code for attribute.
void AppendColourCode(uint8_t attribute, std::vector<uint8_t>& text);

// Appends the title-bar command that shows title (bytes of the code page) centred as
// --title is; the title is cut at 80 characters, and a byte that would end
// the command's argument becomes a space. A tilde that the byte behind it would
// join into a code (a tilde, {, /, # or a hex digit) gets a space behind it,
// as in the key summary: a view cut inside the argument reads it as text.
void AppendTitleCode(std::vector<uint8_t> title, std::vector<uint8_t>& text);

// Appends the key-summary command with these keys (ASCII, up to 63 of them).
void AppendKeySummaryCode(const std::string& keys, std::vector<uint8_t>& text);

// Appends the anchor of a label, '0' to '9'.
void AppendAnchor(uint8_t label, std::vector<uint8_t>& text);

}  // namespace selfshow
