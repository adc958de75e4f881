#pragma once
// A Markdown table: its cells collected as the tree is walked, then laid
// out in box drawing, its columns narrowed to fit the text's width.
#include <cmark-gfm.h>

#include <cstdint>
#include <vector>

#include "tool/sources/MarkdownInline.h"
#include "tool/sources/MarkdownRows.h"

namespace selfshow::markdown {

class TableLayout {
public:
    bool Open() const { return Collecting; }
    // A table starts: its columns and their alignment.
    void Start(cmark_node* table);
    void StartRow(bool heading);
    void EndCell(std::vector<InlineCell> pieces);
    // The table's rows laid out within width, borders included; what had
    // to give is told at the table's place. The table is done.
    std::vector<CellRow> Finish(size_t width, const LayoutGlyphs& glyphs, const Notes& notes, Place at);

private:
    bool Collecting = false;
    std::vector<std::vector<std::vector<InlineCell>>> Rows;  // rows of cells of inline pieces
    size_t HeaderRows = 0;
    std::vector<uint8_t> Alignments;
};

}  // namespace selfshow::markdown
