#pragma once
// The layout of a Markdown document's blocks, walked in cmark-gfm's tree:
// paragraphs, headings, quotes, lists, code, HTML, rules, links and tables,
// each in the palette's colours, into the rows of the document text.
#include <cmark-gfm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/DocumentOptions.h"
#include "tool/sources/MarkdownContents.h"
#include "tool/sources/MarkdownInline.h"
#include "tool/sources/MarkdownNodes.h"
#include "tool/sources/MarkdownRows.h"
#include "tool/sources/MarkdownTable.h"
#include "tool/sources/MarkdownTitle.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow::markdown {

class Layout {
public:
    Layout(const SourceLines& lines, const BuildSettings& settings, bool sourceHadBadBytes, ConvertedSource& out);

    // entryLines: the line of each heading the document's own contents leads
    // to, as an earlier run found them; empty on the first run.
    void Run(cmark_node* document, const std::vector<uint8_t>& frontTitle, const std::vector<size_t>& entryLines = {});
    // The line (from 1) of each heading the document's own contents leads to.
    std::vector<size_t> EntryLines() const { return Contents.EntryLines(); }
    size_t Entries() const { return Contents.Entries(); }

private:
    struct ListState {
        bool Ordered = false;
        bool Tight = false;
        int Next = 1;
        char Delimiter = '.';
    };
    // The numbered addresses of the section's links, listed at its end.
    struct Address {
        std::string Url;
        Place Where;
    };

    void StartBlock(cmark_node* node);
    void FlowInline(std::vector<uint8_t> codes = {});

    void Enter(cmark_node* node);
    void Exit(cmark_node* node);
    void LeafBlock(cmark_node* node);
    void CodeBlock(cmark_node* node);
    void PassThrough(cmark_node* node);
    void HtmlBlock(cmark_node* node);
    void ThematicBreak(cmark_node* node);
    void StartItem(cmark_node* node);
    void EndHeading(cmark_node* node);
    void EndTable();
    void InlineHtml(cmark_node* node);
    void EndLink(cmark_node* node);
    void ListAddresses();
    void WriteFront();

    const SourceLines& Lines;
    const BuildSettings& Settings;
    ConvertedSource& Out;
    const Notes Told;
    const LayoutGlyphs Glyphs;
    CharacterReader Characters;
    InlineRun Inline;
    LaidText Rows;
    markdown::Contents Contents;
    TitleChoice Title;
    TableLayout Table;

    std::vector<ListState> Lists;
    Place Block;  // where the block being laid out starts
    std::vector<Address> Addresses;
    bool InBadgeRow = false;
    size_t Badges = 0;      // images shown in the row so far
    size_t ImageStart = 0;  // where the image's alt text starts in Inline
};

}  // namespace selfshow::markdown
