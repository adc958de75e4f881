/*
 * Walks cmark-gfm's tree once and turns each block into coloured rows, with what it had to change
 * or leave out told as findings. On the way in, a node places its block and pushes its colour or
 * container; on the way out, gathered inline pieces are wrapped into rows and the push is undone,
 * so the two switches must stay matched. Inline text collects in Inline until FlowInline or a
 * table cell takes it. Blocks ask for a blank line after them through Rows.PendingBlank, and the
 * next StartBlock emits it. The title line and contents block go in front last, when the sections
 * are known.
 */
#include "tool/sources/MarkdownLayout.h"

#include <cmark-gfm-core-extensions.h>

#include <algorithm>
#include <cstring>

#include "tool/sources/CellText.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/MarkdownPalette.h"
#include "tool/sources/TextReading.h"

namespace selfshow::markdown {

// Members are initialised in the order the header declares them, not the order here: Told must
// stay declared before Characters and Contents, and Characters before Inline, as each is built
// from the earlier one. The lines, settings and output are held by reference and must outlive the
// layout.
Layout::Layout(const SourceLines& lines, const BuildSettings& settings, bool sourceHadBadBytes, ConvertedSource& out)
    : Lines(lines), Settings(settings), Out(out), Told{out.Findings}, Glyphs(settings.Reading.Page),
      Characters(settings.Reading.Page, sourceHadBadBytes, Told), Inline(Characters), Contents(lines, Told) {}

void Layout::Run(cmark_node* document, const std::vector<uint8_t>& frontTitle, const std::vector<size_t>& entryLines) {
    Title.FromFrontMatter(frontTitle);
    // Must come before the walk: Enter asks Contents for the section level, the labels of entry
    // links and whether a list carries the F10 anchor.
    Contents.Find(document, entryLines);
    // The base of the colour stack. Text takes Colours.back(), which is undefined on an empty
    // vector, so each later push needs its own pop and this one stays.
    Inline.Colours.push_back(MarkdownPalette::Text);
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event == CMARK_EVENT_ENTER) Enter(node);
        else if (event == CMARK_EVENT_EXIT) Exit(node);
    }
    cmark_iter_free(iter);
    // No heading follows the last section to list its addresses, so they are listed here. This
    // also has to precede reading Characters.Findings(), because writing an address decodes it and
    // can add to the tally.
    ListAddresses();
    for (const Finding& f : Characters.Findings()) Out.Findings.push_back(f);
    Contents.NoteUnkeyed();
    Title.Take(Settings, Told);
    // Sorted only after the character, unkeyed section and title notes are in; the stable sort
    // keeps findings at the same place in the order they were told.
    std::stable_sort(Out.Findings.begin(), Out.Findings.end(), [](const Finding& a, const Finding& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    WriteFront();
    Rows.Write(Out);
    Out.Made = true;
}

// Wraps and empties the gathered pieces. The codes go with the first row only, so an anchor marks
// where the text starts; the clear() after the move makes the later rows get none. Wrap gives at
// least one row, so a block without pieces still takes a line.
void Layout::FlowInline(std::vector<uint8_t> codes) {
    for (CellRow& line : Wrap(Inline.Pieces, Rows.Width())) {
        Rows.EmitRow(std::move(line), LineOrigin{Block.Line, Block.Column}, std::move(codes));
        codes.clear();
    }
    Inline.Pieces.clear();
}

// cmark gives leaf nodes, such as text, inline code, code blocks and rules, an enter event but no
// exit event. They are therefore finished here, and inline code pushes and pops its colour in the
// same case.
void Layout::Enter(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH:
        if (!Table.Open()) StartBlock(node);
        InBadgeRow = IsBadgeRow(node);
        Badges = 0;
        break;
    case CMARK_NODE_HEADING: {
        // A heading at or above the section level ends the section, so its addresses are listed
        // first. With section level 2, headings of level 1 and 2 do this and level 3 does not;
        // with level 0, max() still lets level 1 do it.
        if (cmark_node_get_heading_level(node) <= std::max(Contents.Level(), 1)) ListAddresses();
        StartBlock(node);
        const int level = cmark_node_get_heading_level(node);
        Inline.Colours.push_back(level == 1 ? MarkdownPalette::Heading : level == 2 ? MarkdownPalette::Subheading
                                                                            : MarkdownPalette::MinorHeading);
        break;
    }
    case CMARK_NODE_BLOCK_QUOTE:
        // The separating blank line is emitted before the container is pushed, so it belongs to
        // what surrounds the quote.
        StartBlock(node);
        Rows.PushContainer(Cells({Glyphs.Bar, ' '}, MarkdownPalette::QuoteBar), Cells({Glyphs.Bar, ' '}, MarkdownPalette::QuoteBar));
        Inline.Colours.push_back(MarkdownPalette::Quote);
        break;
    case CMARK_NODE_LIST: {
        StartBlock(node);
        if (Contents.AnchorsList(node)) AppendAnchor('0', Rows.PendingCodes);  // F10
        const bool ordered = cmark_node_get_list_type(node) == CMARK_ORDERED_LIST;
        Lists.push_back(ListState{ordered, cmark_node_get_list_tight(node) != 0, cmark_node_get_list_start(node),
                                  cmark_node_get_list_delim(node) == CMARK_PAREN_DELIM ? ')' : '.'});
        break;
    }
    case CMARK_NODE_ITEM: StartItem(node); break;
    case CMARK_NODE_CODE_BLOCK: LeafBlock(node); break;
    case CMARK_NODE_HTML_BLOCK: LeafBlock(node); break;
    case CMARK_NODE_THEMATIC_BREAK: LeafBlock(node); break;
    case CMARK_NODE_TEXT:
        // In a row of badges only the images' alt texts are kept; text between the images is
        // dropped, as are soft breaks, since the bar separates them.
        if (!InBadgeRow || cmark_node_get_type(cmark_node_parent(node)) == CMARK_NODE_IMAGE)
            Inline.Append(Literal(node), Lines.PlaceOf(node, Block));
        break;
    case CMARK_NODE_SOFTBREAK:
        if (!InBadgeRow) Inline.Pieces.push_back(InlineCell{TextCell{' ', Inline.Colours.back()}});
        break;
    case CMARK_NODE_LINEBREAK: Inline.Pieces.push_back(InlineCell{TextCell{}, true}); break;
    case CMARK_NODE_CODE:
        Inline.Colours.push_back(MarkdownPalette::InlineCode);
        Inline.Append(Literal(node), Lines.PlaceOf(node, Block));
        Inline.Colours.pop_back();
        break;
    case CMARK_NODE_HTML_INLINE: InlineHtml(node); break;
    case CMARK_NODE_EMPH: Inline.Colours.push_back(MarkdownPalette::Emphasis); break;
    case CMARK_NODE_STRONG: Inline.Colours.push_back(MarkdownPalette::Strong); break;
    case CMARK_NODE_LINK:
        // The key label is written in a colour of its own, popped before the link's colour is
        // pushed; EndLink then pops just the one.
        if (const std::string* entry = Contents.EntryLabel(node)) {
            Inline.Colours.push_back(MarkdownPalette::Key);
            Inline.AppendBytes(Bytes(*entry + " "));
            Inline.Colours.pop_back();
        }
        Inline.Colours.push_back(MarkdownPalette::Link);
        break;
    case CMARK_NODE_IMAGE:
        // The counter is raised for each badge but the bar is drawn from the second on, so three
        // badges get two bars.
        if (InBadgeRow && Badges++ > 0) {
            // Badges stand apart by a bar: their alt texts have spaces of their own.
            Inline.Pieces.push_back(InlineCell{TextCell{' ', MarkdownPalette::Text}});
            Inline.Pieces.push_back(InlineCell{TextCell{Glyphs.Bar, MarkdownPalette::Rule}});
            Inline.Pieces.push_back(InlineCell{TextCell{' ', MarkdownPalette::Text}});
        }
        Inline.Colours.push_back(MarkdownPalette::Image);
        if (!InBadgeRow) Inline.AppendBytes(Bytes("[image: "));
        // Taken after the separator, so that Exit can tell an image that added no alt text by the
        // unchanged size.
        ImageStart = Inline.Pieces.size();
        break;
    default:
        // Extension nodes get their types when the extension is registered, so they cannot be case
        // labels and are told apart by name.
        if (IsType(node, "strikethrough")) {
            Inline.Colours.push_back(MarkdownPalette::Struck);
        } else if (IsType(node, "table")) {
            StartBlock(node);
            Table.Start(node);
        } else if (IsType(node, "table_header") || IsType(node, "table_row")) {
            Table.StartRow(IsType(node, "table_header"));
            Inline.Colours.push_back(IsType(node, "table_header") ? MarkdownPalette::TableHeading : MarkdownPalette::Text);
        } else if (IsType(node, "table_cell")) {
            Inline.Pieces.clear();
        } else if (cmark_node_get_type(node) != CMARK_NODE_DOCUMENT && cmark_node_first_child(node) == nullptr) {
            // Reached only for an unknown node without children. An unknown node with children is
            // passed over silently, since the walk goes on to lay out what it holds.
            Told.Note(Lines.PlaceOf(node, Block), std::string("a Markdown ") + cmark_node_get_type_string(node) + " is not shown");
        }
        break;
    }
}

void Layout::Exit(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH:
        InBadgeRow = false;
        if (Table.Open()) break;
        FlowInline();
        // A blank line follows unless the paragraph stands directly in an item of a tight list. A
        // paragraph in a quote inside such an item has the quote as its parent and still gets one.
        Rows.PendingBlank = Lists.empty() || !Lists.back().Tight || cmark_node_get_type(cmark_node_parent(node)) != CMARK_NODE_ITEM;
        break;
    case CMARK_NODE_HEADING: EndHeading(node); break;
    case CMARK_NODE_BLOCK_QUOTE:
        Rows.PopContainer();
        Inline.Colours.pop_back();
        Rows.PendingBlank = true;
        break;
    case CMARK_NODE_LIST:
        Lists.pop_back();
        Rows.PendingBlank = true;
        break;
    case CMARK_NODE_ITEM: Rows.PopContainer(); break;
    case CMARK_NODE_EMPH:
    case CMARK_NODE_STRONG: Inline.Colours.pop_back(); break;
    case CMARK_NODE_LINK: EndLink(node); break;
    case CMARK_NODE_IMAGE:
        if (!InBadgeRow) Inline.AppendBytes(Bytes("]"));
        else if (Inline.Pieces.size() == ImageStart) Inline.AppendBytes(Bytes("image"));  // a badge without alt text
        Inline.Colours.pop_back();
        break;
    default:
        if (IsType(node, "strikethrough")) {
            Inline.Colours.pop_back();
        } else if (IsType(node, "table")) {
            EndTable();
        } else if (IsType(node, "table_header") || IsType(node, "table_row")) {
            Inline.Colours.pop_back();
        } else if (IsType(node, "table_cell")) {
            Table.EndCell(std::move(Inline.Pieces));
            // A moved-from vector has no guaranteed contents; clearing it lets the next piece
            // start from an empty run.
            Inline.Pieces.clear();
        }
        break;
    }
}

void Layout::StartItem(cmark_node* node) {
    ListState& list = Lists.back();
    // Drops a blank line asked for by the item before, for example by a nested list that ended in
    // it, so a tight list stays tight.
    if (list.Tight) Rows.PendingBlank = false;
    StartBlock(node);
    CellRow marker;
    // A task item still has the plain item type, which is why it arrives here; only its type name
    // differs.
    if (IsType(node, "tasklist")) {
        const bool done = cmark_gfm_extensions_get_tasklist_item_checked(node);
        marker = Cells({'[', done ? Glyphs.CheckMark : uint8_t{' '}, ']', ' '}, MarkdownPalette::Bullet);
    } else if (list.Ordered) {
        marker = Cells(Bytes(std::to_string(list.Next++) + list.Delimiter + " "), MarkdownPalette::Bullet);
    } else {
        // The bullet follows the nesting depth, counting ordered lists too, and starts over when
        // the glyphs run out.
        marker = Cells({Glyphs.Bullets[(Lists.size() - 1) % sizeof Glyphs.Bullets], ' '}, MarkdownPalette::Bullet);
    }
    // The item's later rows are indented by the marker's own width: \"10. \" gives four blanks
    // where \"9. \" gives three.
    const size_t width = marker.size();
    Rows.PushContainer(std::move(marker), Spaces(width));
}

void Layout::LeafBlock(cmark_node* node) {
    StartBlock(node);
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_CODE_BLOCK: {
        const char* info = cmark_node_get_fence_info(node);
        // The info string must be the word alone or the word and a space: \"selfshow x\" passes
        // through, while \"selfshowcase\" is an ordinary code block.
        if (info && std::strncmp(info, "selfshow", 8) == 0 && (info[8] == 0 || info[8] == ' ')) PassThrough(node);
        else CodeBlock(node);
        break;
    }
    case CMARK_NODE_HTML_BLOCK: HtmlBlock(node); break;
    default: ThematicBreak(node); break;
    }
    Rows.PendingBlank = true;
}

// Works in two passes, because the panel's width depends on the widest line: all lines are decoded
// and expanded first, then padded and emitted. A tab width of 0 in the settings means 8.
void Layout::CodeBlock(cmark_node* node) {
    const unsigned tabs = Settings.Reading.TabWidth ? Settings.Reading.TabWidth : 8;
    std::vector<std::pair<std::vector<uint8_t>, uint32_t>> lines;
    size_t widest = 0;
    for (const auto& [text, line] : CodeLines(node)) {
        // Tabs are expanded after decoding, when a character is one byte of the code page, so the
        // stops count cells and not UTF-8 bytes.
        lines.emplace_back(ExpandTabs(Characters.Decode(text.data(), text.size(), Place{line, Block.Column}), tabs), line);
        widest = std::max(widest, lines.back().first.size());
    }
    // The panel is as wide as the widest line and a blank either side, not
    // the whole text: its background costs a code and the cells it covers.
    const size_t width = std::min<size_t>(Rows.Width(), widest + 2);
    const LineOrigin origin{Block.Line, Block.Column};
    const auto row = [&](const std::vector<uint8_t>& text) {
        // One blank on the left, then padding up to the width: a widest line of 20 gives a panel
        // of 22, and a line of 5 gets 16 blanks behind it. A line longer than the panel is not cut
        // here.
        CellRow cells = Cells(" ", MarkdownPalette::CodeBlock);
        for (uint8_t b : text) cells.push_back(TextCell{b, MarkdownPalette::CodeBlock});
        while (cells.size() < width) cells.push_back(TextCell{' ', MarkdownPalette::CodeBlock});
        return cells;
    };
    Rows.EmitRow(row({}), origin);
    // Each text row points to its own source line; the blank rows above and below point to the
    // block's start.
    for (const auto& [text, line] : lines) Rows.EmitRow(row(text), LineOrigin{line, Block.Column});
    Rows.EmitRow(row({}), origin);
}

// A block of document source: its codes kept, only its characters converted.
void Layout::PassThrough(cmark_node* node) {
    const unsigned tabs = Settings.Reading.TabWidth ? Settings.Reading.TabWidth : 8;
    for (const auto& [text, line] : CodeLines(node)) {
        const Place at{line, Block.Column};
        LaidLine laid;
        laid.PassedThrough = true;
        laid.Source = ExpandTabs(Characters.Decode(text.data(), text.size(), at), tabs);
        laid.Origin = LineOrigin{line, Block.Column, true, Block.Line};
        // Added to the lines directly and not through EmitRow, which takes cells: this line holds
        // source bytes whose codes must stay as they are.
        Rows.Lines.push_back(std::move(laid));
    }
}

// An HTML block as a reader of the rendered page sees it (HtmlText); its
// heading, or a logo at the very top, may name the document.
void Layout::HtmlBlock(cmark_node* node) {
    const std::string html = Literal(node);
    const std::string text = HtmlText(html);
    Told.Note(Block, "an HTML block: its text is shown, its tags are left out");
    // A logo at the very top names the document as a heading would.
    const bool first = cmark_node_previous(node) == nullptr && cmark_node_get_type(cmark_node_parent(node)) == CMARK_NODE_DOCUMENT;
    // The image's alt text serves only when the block is the document's first node and has no
    // heading of its own; elsewhere only a heading counts.
    const std::string heading = first && HtmlHeadingText(html).empty() ? ImageAltText(html) : HtmlHeadingText(html);
    Title.FromHtml(heading, Settings.Reading.Page, Block);
    if (text.find_first_not_of(' ') == std::string::npos) {
        Rows.PendingBlank = false;
        return;
    }
    Inline.Colours.push_back(MarkdownPalette::Text);
    Inline.AppendBytes(Characters.Decode(text.data(), text.size(), Block));
    Inline.Colours.pop_back();
    FlowInline();
}

void Layout::ThematicBreak(cmark_node*) {
    // Outside any container the rule spans the whole screen; inside one it starts at the
    // container's text and runs on through the right margin.
    const size_t length = !Rows.Contained() ? ScreenColumns : Rows.Width() + RightMargin;
    Rows.EmitRow(CellRow(length, TextCell{Glyphs.SingleRule, MarkdownPalette::Rule}), LineOrigin{Block.Line, Block.Column}, {},
            true);
}

void Layout::InlineHtml(cmark_node* node) {
    std::string tag = Literal(node);
    // Strips brackets, slashes and spaces and sets the 0x20 bit, which makes letters lower case,
    // so \"<br>\", \"<BR/>\" and \"<br />\" all give \"br\". The result is used for this
    // comparison only.
    std::string name;
    for (char c : tag)
        if (c != '<' && c != '/' && c != ' ' && c != '>') name += static_cast<char>(c | 0x20);
    if (name == "br") {
        Inline.Pieces.push_back(InlineCell{TextCell{}, true});
        return;
    }
    // HTML comments are left out without a note, as a reader of the rendered page would not see
    // them either.
    if (tag.compare(0, 4, "<!--") != 0) Told.Note(Lines.PlaceOf(node, Block), "an HTML tag is left out; the text around it is shown");
}

// The address of a link, as the settings say: a number behind the text that
// the end of the section lists, the address behind the text, or nothing;
// nothing either when the text is the address (an autolink), when the
// address is a place in this document, or in a row of badges.
void Layout::EndLink(cmark_node* node) {
    const std::string url = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
    std::string text;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) text += Literal(child);
    // Recolours the link's own stack entry instead of pushing another, so the single pop at the
    // end is enough for every path.
    Inline.Colours.back() = MarkdownPalette::Address;
    const bool shown = !url.empty() && url[0] != '#' && Bare(url) != Bare(text) && !InBadgeRow;
    if (shown && Settings.Links == LinkAddresses::After) {
        Inline.Pieces.push_back(InlineCell{TextCell{' ', MarkdownPalette::Text}});
        Inline.AppendBytes(Bytes("<"));
        Inline.AppendBytes(Characters.Decode(url.data(), url.size(), Lines.PlaceOf(node, Block)));
        Inline.AppendBytes(Bytes(">"));
    } else if (shown && Settings.Links == LinkAddresses::Numbered) {
        // An address already listed in this section keeps its number: links to A, B and A again
        // show [1], [2] and [1]. Its place stays that of the first link.
        size_t number = 0;
        while (number < Addresses.size() && Addresses[number].Url != url) ++number;
        if (number == Addresses.size()) Addresses.push_back(Address{url, Lines.PlaceOf(node, Block)});
        Inline.AppendBytes(Bytes("[" + std::to_string(number + 1) + "]"));
    }
    Inline.Colours.pop_back();
}

// The addresses the section's links were numbered with, one a line, under
// the section's text.
void Layout::ListAddresses() {
    if (Addresses.empty()) return;
    // FlowInline takes a row's origin from Block, so Block is set to each link's place in turn and
    // put back afterwards for the caller.
    const Place block = Block;
    if (!Rows.Lines.empty()) Rows.EmitBlankLine(LineOrigin{Block.Line, Block.Column});
    Inline.Colours.push_back(MarkdownPalette::Address);
    for (size_t i = 0; i < Addresses.size(); ++i) {
        Block = Addresses[i].Where;
        Inline.AppendBytes(Bytes("[" + std::to_string(i + 1) + "] "));
        Inline.AppendBytes(Characters.Decode(Addresses[i].Url.data(), Addresses[i].Url.size(), Addresses[i].Where));
        FlowInline();
    }
    Inline.Colours.pop_back();
    // The next section numbers its links from 1 again.
    Addresses.clear();
    Block = block;
    Rows.PendingBlank = true;
}

void Layout::EndHeading(cmark_node* node) {
    const int level = cmark_node_get_heading_level(node);
    // Rows.Lines.size() is the index of the heading's first row only until FlowInline adds it, so
    // both anchors are taken before that. The second cannot overwrite an entry's anchor:
    // StartsSection is false when the document has its own contents.
    std::vector<uint8_t> codes = Contents.HeadingAnchor(node, Rows.Lines.size());
    if (Contents.StartsSection(level)) {
        CellRow name;
        for (const InlineCell& piece : Inline.Pieces) name.push_back(piece.Break ? TextCell{' ', Inline.Colours.back()} : piece.Cell);
        codes = Contents.AddSection(std::move(name), Block, Rows.Lines.size());
    }
    std::vector<uint8_t> text;
    // The title takes plain bytes with hard breaks as spaces. It is read before FlowInline, which
    // empties the pieces.
    for (const InlineCell& piece : Inline.Pieces) text.push_back(piece.Break ? ' ' : piece.Cell.Char);
    Title.FromHeading(level, text, Block);
    FlowInline(codes);
    Inline.Colours.pop_back();
    // Level 1 is underlined with a double rule and level 2 with a single one, over the full width
    // of the text; deeper headings have none.
    if (level <= 2)
        Rows.EmitRow(CellRow(Rows.Width(), TextCell{level == 1 ? Glyphs.DoubleRule : Glyphs.SingleRule, MarkdownPalette::Rule}),
                     LineOrigin{Block.Line, Block.Column});
    Rows.PendingBlank = true;
}

// Emitting the blank line here, and not at the end of the block before, means several requests
// give one line and none is left at the end of the document. The first block gets none, as there
// are no rows yet.
void Layout::StartBlock(cmark_node* node) {
    Block = Lines.PlaceOf(node, Block);
    if (Rows.PendingBlank && !Rows.Lines.empty()) Rows.EmitBlankLine(LineOrigin{Block.Line, Block.Column});
    Rows.PendingBlank = false;
}

// The rows come out only now because Finish lays out the table as a whole; every row points to the
// table's start.
void Layout::EndTable() {
    const LineOrigin origin{Block.Line, Block.Column};
    for (CellRow& row : Table.Finish(Rows.Width(), Glyphs, Told, Block)) Rows.EmitRow(std::move(row), origin);
    Rows.PendingBlank = true;
}

// The first line sets the colour, the title bar and the key summary; the
// contents block follows it.
void Layout::WriteFront() {
    std::vector<uint8_t> first;
    AppendColourCode(MarkdownPalette::Text, first);
    if (!Settings.HasTitle && !Title.Text().empty()) AppendTitleCode(Title.Text(), first);
    // Counts sections or entries of the document's own contents, at most nine: four give
    // \"F1-F4=Sections\", and none leaves the summary without F keys.
    const size_t keyed = Contents.Keyed();
    if (!Settings.HasStatus) {
        // As long as the key summary holds (63 cells) with nine sections.
        std::string keys = "Esc=Quit F=Find C=Next N=Line PgUp PgDn";
        if (keyed == 1) keys = "F1=Section F10=Contents Esc=Quit F=Find C=Next PgUp PgDn";
        else if (keyed > 1)
            keys = "F1-F" + std::to_string(keyed) + "=Sections F10=Contents Esc=Quit F=Find C=Next PgUp PgDn";
        AppendKeySummaryCode(keys, first);
    }
    std::vector<LaidLine> front;
    front.push_back(Drawn(first, {}, LineOrigin{}));
    // The block prints line numbers for sections beyond the ninth, so it is told how many lines
    // stand before it, here the one line of codes.
    const std::vector<LaidLine> contents = Contents.Block(front.size());
    front.insert(front.end(), contents.begin(), contents.end());
    // This shifts every row down, so it must follow the walk: the line indexes Contents recorded
    // for headings count from before the front was added.
    Rows.Lines.insert(Rows.Lines.begin(), front.begin(), front.end());
}

}  // namespace selfshow::markdown
