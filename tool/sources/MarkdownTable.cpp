/*
 * Collects a table cell by cell and lays it out once it is complete, since column widths depend on
 * every row. Start, StartRow and EndCell have to come in that order; Finish then measures the
 * columns, narrows them to the room given, and draws borders and wrapped cells. A table that
 * cannot be made to fit keeps its natural widths and is reported with a warning.
 */
#include "tool/sources/MarkdownTable.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "tool/sources/MarkdownPalette.h"

namespace selfshow::markdown {

namespace {

// The column widths of a table: as wide as their cells where the text has
// room; else the widest columns narrowed, down to their longest word, until
// the table fits. Where even the longest words do not fit, the columns with
// the longest are narrowed first, down to NarrowestColumn, and their words are
// split. Empty when even that does not fit.
constexpr size_t NarrowestColumn = 6;

size_t TableWidth(const std::vector<size_t>& widths) {
    // One bar opens the row, and each column adds a space on either side and a bar: widths 4 and
    // 10 take 1 + 7 + 13 = 21.
    size_t sum = 1;
    for (size_t w : widths) sum += w + 3;
    return sum;
}

// Narrows the widest of widths, one cell at a time, down to floor, until the
// table fits room: false when it cannot.
bool NarrowWidest(std::vector<size_t>& widths, const std::vector<size_t>& floor, size_t room) {
    for (size_t over = TableWidth(widths); over > room; --over) {
        size_t widest = 0;
        // What counts is the distance above the floor, not the width itself: of 20 over 18 and 12
        // over 6 the second gives way first. No width may start below its floor, or the unsigned
        // subtraction wraps.
        for (size_t i = 0; i < widths.size(); ++i)
            if (widths[i] - floor[i] > widths[widest] - floor[widest]) widest = i;
        if (widths[widest] == floor[widest]) return false;
        --widths[widest];
    }
    return true;
}

}  // namespace

void TableLayout::Start(cmark_node* table) {
    Collecting = true;
    Rows.clear();
    HeaderRows = 0;
    const uint16_t columns = cmark_gfm_extensions_get_table_columns(table);
    const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(table);
    Alignments.assign(columns, 0);
    for (uint16_t i = 0; alignments && i < columns; ++i) Alignments[i] = alignments[i];
}

void TableLayout::StartRow(bool heading) {
    Rows.emplace_back();
    // Counts the rows up to and including the heading, which makes it the index of the first body
    // row.
    if (heading) HeaderRows = Rows.size();
}

void TableLayout::EndCell(std::vector<InlineCell> pieces) {
    if (!Rows.empty()) Rows.back().push_back(std::move(pieces));
}

std::vector<CellRow> TableLayout::Finish(size_t width, const LayoutGlyphs& glyphs, const Notes& notes, Place at) {
    Collecting = false;
    std::vector<CellRow> laid;
    size_t columns = Alignments.size();
    for (const auto& row : Rows) columns = std::max(columns, row.size());
    std::vector<size_t> natural(columns, 1), longest(columns, 1);
    for (const auto& row : Rows)
        for (size_t i = 0; i < row.size(); ++i) {
            for (const CellRow& line : Wrap(row[i], SIZE_MAX / 2)) natural[i] = std::max(natural[i], line.size());
            longest[i] = std::max(longest[i], LongestWord(row[i]));
        }
    std::vector<size_t> least(columns), narrowest(columns);
    for (size_t i = 0; i < columns; ++i) {
        least[i] = std::min(natural[i], NarrowestColumn);
        // With a natural width of 30 and a longest word of 12, least is 6 and narrowest 12; a
        // natural width of 4 holds both at 4.
        narrowest[i] = std::max(least[i], std::min(natural[i], longest[i]));
    }
    std::vector<size_t> widths = natural;
    // The floors are settled first: they stay at the longest words if those fit, else they are cut
    // towards least, and words get split. The second pass then cannot fail, so its result is not
    // needed.
    const bool fits = NarrowWidest(narrowest, least, width);
    if (fits) {
        NarrowWidest(widths, narrowest, width);
        for (size_t i = 0; i < columns; ++i)
            if (widths[i] < longest[i])
                notes.Note(at, "column " + std::to_string(i + 1) + " of this table has a word of " + std::to_string(longest[i]) +
                                " characters, more than the " + std::to_string(widths[i]) +
                                " the table can give it: the word is split");
    } else {
        notes.Warn(at, "this table of " + std::to_string(columns) + " columns is " + std::to_string(TableWidth(least)) +
                        " columns wide even with its cells wrapped, and the text " + std::to_string(width) +
                        ": its rows are kept whole, and a reader reads the rest with Right");
    }
    const auto border = [&](const TableBorder& b) {
        CellRow row{TextCell{b.Left, MarkdownPalette::TableRule}};
        for (size_t i = 0; i < columns; ++i) {
            row.insert(row.end(), widths[i] + 2, TextCell{glyphs.SingleRule, MarkdownPalette::TableRule});
            row.push_back(TextCell{i + 1 < columns ? b.Middle : b.Right, MarkdownPalette::TableRule});
        }
        laid.push_back(row);
    };
    border(glyphs.TableTop);
    for (size_t r = 0; r < Rows.size(); ++r) {
        // A table of heading rows alone gets no middle rule, and r > 0 stops a table without a
        // heading from getting a second rule at the top.
        if (r == HeaderRows && r > 0) border(glyphs.TableMiddle);
        std::vector<std::vector<CellRow>> cells(columns);
        size_t height = 1;
        for (size_t i = 0; i < columns; ++i) {
            cells[i] = i < Rows[r].size() ? Wrap(Rows[r][i], widths[i]) : std::vector<CellRow>{CellRow{}};
            height = std::max(height, cells[i].size());
        }
        for (size_t l = 0; l < height; ++l) {
            CellRow row{TextCell{glyphs.Bar, MarkdownPalette::TableRule}};
            for (size_t i = 0; i < columns; ++i) {
                const CellRow cell = l < cells[i].size() ? cells[i][l] : CellRow{};
                // A cell wider than its column would wrap the unsigned subtraction, so it leaves
                // no room instead.
                const size_t room = widths[i] - std::min(widths[i], cell.size());
                const uint8_t align = i < Alignments.size() ? Alignments[i] : 0;
                // An odd space goes behind a centred cell: room 5 gives 2 before and 3 after,
                // besides the padding of 1 on each side.
                const size_t before = align == 'r' ? room : align == 'c' ? room / 2 : 0;
                row.push_back(TextCell{' ', MarkdownPalette::Text});
                row.insert(row.end(), before, TextCell{' ', MarkdownPalette::Text});
                row.insert(row.end(), cell.begin(), cell.end());
                row.insert(row.end(), room - before + 1, TextCell{' ', MarkdownPalette::Text});
                row.push_back(TextCell{glyphs.Bar, MarkdownPalette::TableRule});
            }
            laid.push_back(row);
        }
    }
    border(glyphs.TableBottom);
    Rows.clear();
    return laid;
}

}  // namespace selfshow::markdown
