// Markdown into a designed document: cmark-gfm parses (CommonMark with
// GitHub's tables, strikethrough, task lists and autolinks, every node with
// its line and column in the source), and the layout here lays each block
// out in cells of the built-in palette, 80 columns wide.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>

#include "document/DocumentImage.h"
#include "platform/Platform.h"
#include "tool/sources/CellText.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/Glyphs.h"
#include "tool/sources/MarkdownPalette.h"
#include "tool/sources/SourceConversion.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

constexpr unsigned LeftMargin = 2;
constexpr unsigned RightMargin = 2;
constexpr unsigned TextWidth = ScreenColumns - LeftMargin - RightMargin;
// Containers indent no further than this, so that text keeps room to read.
constexpr unsigned DeepestIndent = 40;
constexpr unsigned SectionKeys = 9;  // labels 1 to 9 on F1 to F9; F10 (label 0) is the contents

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
    uint8_t In(char16_t glyph) const { return DrawGlyph(Page, glyph).Byte; }
};

using NodePtr = std::unique_ptr<cmark_node, decltype(&cmark_node_free)>;
using ParserPtr = std::unique_ptr<cmark_parser, decltype(&cmark_parser_free)>;

bool IsType(cmark_node* node, const char* name) { return std::strcmp(cmark_node_get_type_string(node), name) == 0; }

const char* Literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text ? text : "";
}

// An address as a reader compares it with a link's text: without its
// scheme and a closing slash.
std::string Bare(std::string address) {
    for (const char* scheme : {"mailto:", "http://", "https://"})
        if (address.rfind(scheme, 0) == 0) address.erase(0, std::strlen(scheme));
    if (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// Whether a paragraph is a row of badges: images, at least one inside a
// link, with nothing but white space beside them.
bool IsBadgeRow(cmark_node* paragraph) {
    const auto blank = [](cmark_node* n) {
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) return true;
        if (type != CMARK_NODE_TEXT) return false;
        for (const char* c = Literal(n); *c; ++c)
            if (*c != ' ' && *c != '\t') return false;
        return true;
    };
    bool linked = false;
    for (cmark_node* n = cmark_node_first_child(paragraph); n; n = cmark_node_next(n)) {
        if (blank(n) || cmark_node_get_type(n) == CMARK_NODE_IMAGE) continue;
        if (cmark_node_get_type(n) != CMARK_NODE_LINK) return false;
        bool image = false;
        for (cmark_node* c = cmark_node_first_child(n); c; c = cmark_node_next(c)) {
            if (cmark_node_get_type(c) == CMARK_NODE_IMAGE) image = true;
            else if (!blank(c)) return false;
        }
        if (!image) return false;
        linked = true;
    }
    return linked;
}

// The text of a node's inline children, as a heading's anchor is made from it.
std::string InlineText(cmark_node* node) {
    std::string text;
    for (cmark_node* n = cmark_node_first_child(node); n; n = cmark_node_next(n)) {
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) text += Literal(n);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) text += ' ';
        else text += InlineText(n);
    }
    return text;
}

// A heading's anchor as pages of Markdown make it: small letters, digits,
// '-' and '_' kept, a space a '-', other punctuation left out.
std::string Slug(const std::string& text) {
    std::string slug;
    for (unsigned char c : text) {
        if (c == ' ') slug += '-';
        else if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) slug += static_cast<char>(std::tolower(c));
    }
    return slug;
}

// The link an entry of a contents starts with: its item's first paragraph
// opens with a link to a place in the document.
cmark_node* EntryLink(cmark_node* item) {
    cmark_node* paragraph = cmark_node_first_child(item);
    if (!paragraph || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH) return nullptr;
    cmark_node* link = cmark_node_first_child(paragraph);
    if (!link || cmark_node_get_type(link) != CMARK_NODE_LINK) return nullptr;
    const char* url = cmark_node_get_url(link);
    return url && url[0] == '#' && url[1] ? link : nullptr;
}

// Whether a list is a contents: two entries or more, each a link to a place in the document.
bool IsContentsList(cmark_node* list) {
    size_t entries = 0;
    for (cmark_node* item = cmark_node_first_child(list); item; item = cmark_node_next(item), ++entries)
        if (!EntryLink(item)) return false;
    return entries >= 2;
}

// The source's lines, to turn cmark's byte columns into character columns.
// A count of the characters before every 64th byte keeps each question to a
// few bytes' scan, however long the line: a column is asked for every node,
// and deep nesting puts many nodes far along one line.
class SourceLines {
public:
    explicit SourceLines(const std::vector<uint8_t>& bytes) : Bytes(bytes) {
        Starts.push_back(0);
        CharactersBefore.push_back(0);
        size_t characters = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') Starts.push_back(i + 1);
            characters += StartsCharacter(bytes[i]);
            if ((i + 1) % Stride == 0) CharactersBefore.push_back(characters);
        }
    }

    // The character column of a byte column of a line, both from 1.
    uint32_t CharacterColumn(int line, int byteColumn) const {
        if (line < 1 || static_cast<size_t>(line) > Starts.size() || byteColumn < 1) return 1;
        const size_t start = Starts[static_cast<size_t>(line) - 1];
        const size_t end = std::min(start + static_cast<size_t>(byteColumn) - 1, Bytes.size());
        return static_cast<uint32_t>(CharactersUpTo(end) - CharactersUpTo(start) + 1);
    }

private:
    static constexpr size_t Stride = 64;
    static bool StartsCharacter(uint8_t b) { return (b & 0xC0) != 0x80; }

    // The characters that start before byte offset.
    size_t CharactersUpTo(size_t offset) const {
        size_t count = CharactersBefore[offset / Stride];
        for (size_t i = offset / Stride * Stride; i < offset; ++i) count += StartsCharacter(Bytes[i]);
        return count;
    }

    const std::vector<uint8_t>& Bytes;
    std::vector<size_t> Starts;
    std::vector<size_t> CharactersBefore;  // entry k: the characters in bytes 0 to 64k - 1
};

struct Place {
    uint32_t Line = 1;
    uint32_t Column = 1;
};

// One line of the layout: codes that take no column (an anchor), then cells;
// or a line of document source passed through as it is.
struct LaidLine {
    std::vector<uint8_t> Codes;
    CellRow Cells;
    LineOrigin Origin;
    bool PassedThrough = false;
    std::vector<uint8_t> Source;
};

LaidLine Drawn(std::vector<uint8_t> codes, CellRow cells, LineOrigin origin) {
    LaidLine line;
    line.Codes = std::move(codes);
    line.Cells = std::move(cells);
    line.Origin = origin;
    return line;
}

// A block that indents what it holds: a quote's bar, a list item's bullet.
struct Container {
    CellRow First;  // on the first line of what it holds
    CellRow Rest;   // on the lines after it
    bool FirstUsed = false;
};

struct ListState {
    bool Ordered = false;
    bool Tight = false;
    int Next = 1;
    char Delimiter = '.';
};

// An inline piece: a cell, or a hard line break.
struct InlineCell {
    TextCell Cell;
    bool Break = false;
};

// Where the title bar's text came from, best first.
enum class TitleSource : uint8_t { None, FrontMatter, LevelOneHeading, Heading, HtmlHeading, FileName };

const char* DescribeTitleSource(TitleSource from) {
    switch (from) {
    case TitleSource::FrontMatter: return "the front matter's title";
    case TitleSource::LevelOneHeading: return "the first level-1 heading";
    case TitleSource::Heading: return "the first heading, as no level-1 heading is";
    case TitleSource::HtmlHeading: return "the heading or top image of an HTML block, as no level-1 heading is";
    case TitleSource::FileName: return "the file's name, as no front matter or heading names the document";
    default: return "";
    }
}

struct Section {
    CellRow Name;
    Place Where;
    size_t FirstLine = 0;  // its heading's line in the laid-out text, before the front is put before it
};

class Layout {
public:
    Layout(const SourceLines& lines, const BuildSettings& settings, bool sourceHadBadBytes, ConvertedSource& out)
        : Lines(lines), Settings(settings), SkipReplacementFaults(sourceHadBadBytes), Out(out), Glyphs(settings.Reading.Page) {}

    // entryLines: the line of each heading the document's own contents leads
    // to, as an earlier run found them; empty on the first run.
    void Run(cmark_node* document, const std::vector<uint8_t>& frontTitle, const std::vector<size_t>& entryLines = {});
    // The line (from 1) of each heading the document's own contents leads to.
    std::vector<size_t> EntryLines() const;
    size_t Entries() const { return EntryHeadings.size(); }

private:
    const SourceLines& Lines;
    const BuildSettings& Settings;
    const bool SkipReplacementFaults;
    ConvertedSource& Out;
    const LayoutGlyphs Glyphs;

    std::vector<LaidLine> Laid;
    std::vector<Container> Containers;
    // The containers that draw cells, by their index in Containers: the
    // indent holds few, however deep the nesting, and each row walks these.
    std::vector<size_t> Drawing;
    std::vector<ListState> Lists;
    std::vector<uint8_t> Colours;  // the inline colour stack; back() colours text
    std::vector<InlineCell> Inline;
    bool PendingBlank = false;
    Place Block;  // where the block being laid out starts

    int SectionLevel = 0;
    std::vector<Section> Sections;
    size_t HeadingsSeen = 0;  // of the section level
    // The title bar: the best source of a title met so far, and the first
    // heading of any kind, which a document without a level-1 heading takes.
    std::vector<uint8_t> Title;
    TitleSource TitleFrom = TitleSource::None;
    Place TitleAt;
    std::vector<uint8_t> FirstHeading;
    TitleSource FirstHeadingFrom = TitleSource::None;
    Place FirstHeadingAt;

    // A table being collected.
    bool InTable = false;
    std::vector<std::vector<std::vector<InlineCell>>> TableRows;  // rows of cells of inline pieces
    size_t TableHeaderRows = 0;
    std::vector<uint8_t> TableAlignments;

    CharacterTally Characters;  // what the code page lacks, each said once where it first stands

    // A contents of the document's own: a list of links to its headings near
    // the top, whose entries take the F keys in place of a contents block.
    cmark_node* OwnContents = nullptr;
    cmark_node* OwnContentsHeading = nullptr;     // the heading right above it, if any
    std::map<cmark_node*, std::string> EntryLabels;  // an entry's link: the key or line that reaches its heading
    std::map<cmark_node*, uint8_t> EntryTargets;     // a heading an entry leads to: its label
    std::vector<cmark_node*> EntryHeadings;          // in the entries' order
    std::map<cmark_node*, size_t> HeadingLines;      // a heading: its line in the laid-out text
    std::vector<uint8_t> PendingCodes;               // codes the next row carries

    // The numbered addresses of the section's links, listed at its end.
    struct Address {
        std::string Url;
        Place Where;
    };
    std::vector<Address> Addresses;
    bool InBadgeRow = false;
    size_t Badges = 0;          // images shown in the row so far
    size_t ImageStart = 0;      // where the image's alt text starts in Inline

    void Note(Place where, const std::string& message) {
        Out.Findings.push_back(Finding{where.Line, where.Column, Severity::Info, message});
    }
    void Warn(Place where, const std::string& message) {
        Out.Findings.push_back(Finding{where.Line, where.Column, Severity::Warning, message});
    }

    Place PlaceOf(cmark_node* node) const {
        const int line = cmark_node_get_start_line(node);
        if (line < 1) return Block;
        return Place{static_cast<uint32_t>(line), Lines.CharacterColumn(line, cmark_node_get_start_column(node))};
    }

    // Characters into the code page, each fault at its place in the source.
    std::vector<uint8_t> Decode(const char* utf8, size_t length, Place at);
    void AppendInline(const char* utf8, Place at);
    void AppendInlineBytes(const std::vector<uint8_t>& bytes);

    unsigned Indent() const {
        unsigned width = 0;
        for (size_t i : Drawing) width += static_cast<unsigned>(Containers[i].Rest.size());
        return width;
    }
    unsigned Width() const { return TextWidth - std::min(Indent(), DeepestIndent); }
    void PushContainer(CellRow first, CellRow rest);
    void PopContainer();

    void StartBlock(cmark_node* node);
    void EmitRow(CellRow content, LineOrigin origin, std::vector<uint8_t> codes = {}, bool fullWidth = false);
    void EmitBlankLine();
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
    void EndTable(cmark_node* node);
    void InlineHtml(cmark_node* node);
    void EndLink(cmark_node* node);
    void ListAddresses();

    void FindSections(cmark_node* document);
    void FindOwnContents(cmark_node* document, const std::vector<size_t>& entryLines);
    void TakeTitle();
    void WriteFront();
    void WriteText();
};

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

std::vector<uint8_t> Layout::Decode(const char* utf8, size_t length, Place at) {
    // A text holds a line end only from a character reference (&#10;, &#13;):
    // stored, it would end the line; it is a space, told at its place.
    std::vector<uint8_t> text(utf8, utf8 + length);
    for (size_t i = 0, column = 0; i < text.size(); ++i) {
        if ((text[i] & 0xC0) != 0x80) ++column;  // one line: the column is the character
        if (text[i] != '\n' && text[i] != '\r') continue;
        Warn(Place{at.Line, at.Column + static_cast<uint32_t>(column) - 1},
             "a character reference to a line end (&#10; or &#13;) would end the line here; it is written as a space");
        text[i] = ' ';
    }
    DecodedText decoded;
    DecodeUtf8(text, Settings.Reading.Page, decoded);
    for (const CharacterUse& use : decoded.Tally.Uses()) {
        // A byte that is not UTF-8 reaches the layout as U+FFFD, and is told where it stands in the source.
        if (use.CodePoint == 0xFFFD && SkipReplacementFaults) continue;
        Characters.Add(use, at.Line, at.Column + use.Column - 1);  // one line: the column is the character
    }
    return decoded.Bytes;
}

void Layout::AppendInlineBytes(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) Inline.push_back(InlineCell{TextCell{b == '\t' ? uint8_t(' ') : b, Colours.back()}});
}

void Layout::AppendInline(const char* utf8, Place at) { AppendInlineBytes(Decode(utf8, std::strlen(utf8), at)); }

void Layout::PushContainer(CellRow first, CellRow rest) {
    if (Indent() + rest.size() > DeepestIndent) first.clear(), rest.clear();
    if (!first.empty() || !rest.empty()) Drawing.push_back(Containers.size());
    Containers.push_back(Container{std::move(first), std::move(rest)});
}

void Layout::PopContainer() {
    if (!Drawing.empty() && Drawing.back() == Containers.size() - 1) Drawing.pop_back();
    Containers.pop_back();
}

void Layout::StartBlock(cmark_node* node) {
    Block = PlaceOf(node);
    if (PendingBlank && !Laid.empty()) EmitBlankLine();
    PendingBlank = false;
}

void Layout::EmitRow(CellRow content, LineOrigin origin, std::vector<uint8_t> codes, bool fullWidth) {
    CellRow row = fullWidth && Containers.empty() ? CellRow{} : Spaces(LeftMargin);
    for (size_t i : Drawing) {
        Container& c = Containers[i];
        const CellRow& prefix = c.FirstUsed ? c.Rest : c.First;
        row.insert(row.end(), prefix.begin(), prefix.end());
        c.FirstUsed = true;
    }
    row.insert(row.end(), content.begin(), content.end());
    while (!row.empty() && row.back().Char == ' ' && row.back().Attribute == MarkdownPalette::Text) row.pop_back();
    codes.insert(codes.begin(), PendingCodes.begin(), PendingCodes.end());
    PendingCodes.clear();
    Laid.push_back(Drawn(std::move(codes), std::move(row), origin));
}

void Layout::EmitBlankLine() {
    CellRow row = Spaces(LeftMargin);
    for (size_t i : Drawing) row.insert(row.end(), Containers[i].Rest.begin(), Containers[i].Rest.end());
    while (!row.empty() && row.back().Char == ' ' && row.back().Attribute == MarkdownPalette::Text) row.pop_back();
    Laid.push_back(Drawn({}, std::move(row), LineOrigin{Block.Line, Block.Column}));
}

// The inline pieces wrapped into lines of the width: a word that fits a line
// is never split, a longer one is cut at the width; a hard break ends a
// line; a run of spaces reads as one. One line at least.
std::vector<CellRow> Wrap(const std::vector<InlineCell>& pieces, size_t width) {
    std::vector<CellRow> lines;
    CellRow line, spaces, word;
    const auto endLine = [&] {
        lines.push_back(std::move(line));
        line.clear();
    };
    const auto placeWord = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + spaces.size() + word.size() > width) endLine();
        if (!line.empty()) line.insert(line.end(), spaces.begin(), spaces.end());
        spaces.clear();
        size_t from = 0;
        while (word.size() - from > width - line.size() && line.size() < width) {
            const size_t take = width - line.size();
            line.insert(line.end(), word.begin() + static_cast<long>(from), word.begin() + static_cast<long>(from + take));
            from += take;
            endLine();
        }
        line.insert(line.end(), word.begin() + static_cast<long>(from), word.end());
        word.clear();
    };
    for (const InlineCell& piece : pieces) {
        if (piece.Break) {
            placeWord();
            spaces.clear();
            endLine();
        } else if (piece.Cell.Char == ' ') {
            placeWord();
            if (!line.empty() && spaces.empty()) spaces.push_back(piece.Cell);
        } else {
            word.push_back(piece.Cell);
        }
    }
    placeWord();
    if (!line.empty() || lines.empty()) endLine();
    return lines;
}

// The longest word of the pieces.
size_t LongestWord(const std::vector<InlineCell>& pieces) {
    size_t longest = 0, current = 0;
    for (const InlineCell& piece : pieces) {
        current = piece.Break || piece.Cell.Char == ' ' ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

void Layout::FlowInline(std::vector<uint8_t> codes) {
    for (CellRow& line : Wrap(Inline, Width())) {
        EmitRow(std::move(line), LineOrigin{Block.Line, Block.Column}, std::move(codes));
        codes.clear();
    }
    Inline.clear();
}

void Layout::FindSections(cmark_node* document) {
    int levels[7] = {};
    for (cmark_node* n = cmark_node_first_child(document); n; n = cmark_node_next(n))
        if (cmark_node_get_type(n) == CMARK_NODE_HEADING) ++levels[cmark_node_get_heading_level(n)];
    // A lone level-1 heading is the document's title, not a section of it.
    SectionLevel = levels[2] ? 2 : levels[1] > 1 ? 1 : 0;
}

// The document's own contents: a list of links to its headings before its
// third section. Its entries that lead to a heading take F1 to F9 in order,
// the rest the line N goes to; an entry that leads nowhere is told.
void Layout::FindOwnContents(cmark_node* document, const std::vector<size_t>& entryLines) {
    size_t sections = 0;
    cmark_node* previous = nullptr;
    for (cmark_node* n = cmark_node_first_child(document); n && !OwnContents; n = cmark_node_next(n)) {
        if (cmark_node_get_type(n) == CMARK_NODE_HEADING && cmark_node_get_heading_level(n) == SectionLevel && ++sections > 2) break;
        if (cmark_node_get_type(n) == CMARK_NODE_LIST && IsContentsList(n)) {
            OwnContents = n;
            if (previous && cmark_node_get_type(previous) == CMARK_NODE_HEADING) OwnContentsHeading = previous;
        }
        previous = n;
    }
    if (!OwnContents) return;
    std::map<std::string, cmark_node*> headings;
    std::map<std::string, size_t> uses;
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event != CMARK_EVENT_ENTER || cmark_node_get_type(node) != CMARK_NODE_HEADING) continue;
        const std::string slug = Slug(InlineText(node));
        const size_t use = uses[slug]++;  // a second heading of the same text is slug-1, and so on
        headings.emplace(use ? slug + "-" + std::to_string(use) : slug, node);
    }
    cmark_iter_free(iter);
    for (cmark_node* item = cmark_node_first_child(OwnContents); item; item = cmark_node_next(item)) {
        cmark_node* link = EntryLink(item);
        std::string target = cmark_node_get_url(link) + 1;
        for (char& c : target) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto found = headings.find(target);
        if (found == headings.end()) {
            Note(PlaceOf(link), "this entry of the document's contents leads to #" + target + ", which no heading is");
            continue;
        }
        EntryHeadings.push_back(found->second);
        const size_t k = EntryHeadings.size();
        if (k <= SectionKeys) {
            EntryLabels[link] = "F" + std::to_string(k);
            EntryTargets[found->second] = static_cast<uint8_t>('0' + k);
        } else {
            EntryLabels[link] = "N " + (k - 1 < entryLines.size() ? std::to_string(entryLines[k - 1]) : std::string("0000"));
        }
    }
}

std::vector<size_t> Layout::EntryLines() const {
    std::vector<size_t> lines;
    for (cmark_node* heading : EntryHeadings) {
        const auto found = HeadingLines.find(heading);
        lines.push_back(found == HeadingLines.end() ? 0 : found->second + 2);  // behind the first line, from 1
    }
    return lines;
}

void Layout::Enter(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH:
        if (!InTable) StartBlock(node);
        InBadgeRow = IsBadgeRow(node);
        Badges = 0;
        break;
    case CMARK_NODE_HEADING: {
        if (cmark_node_get_heading_level(node) <= std::max(SectionLevel, 1)) ListAddresses();
        StartBlock(node);
        const int level = cmark_node_get_heading_level(node);
        Colours.push_back(level == 1 ? MarkdownPalette::Heading : level == 2 ? MarkdownPalette::Subheading
                                                                            : MarkdownPalette::MinorHeading);
        break;
    }
    case CMARK_NODE_BLOCK_QUOTE:
        StartBlock(node);
        PushContainer(Cells({Glyphs.Bar, ' '}, MarkdownPalette::QuoteBar), Cells({Glyphs.Bar, ' '}, MarkdownPalette::QuoteBar));
        Colours.push_back(MarkdownPalette::Quote);
        break;
    case CMARK_NODE_LIST: {
        StartBlock(node);
        if (node == OwnContents && !OwnContentsHeading) AppendAnchor('0', PendingCodes);  // F10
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
        if (!InBadgeRow || cmark_node_get_type(cmark_node_parent(node)) == CMARK_NODE_IMAGE)
            AppendInline(Literal(node), PlaceOf(node));
        break;
    case CMARK_NODE_SOFTBREAK:
        if (!InBadgeRow) Inline.push_back(InlineCell{TextCell{' ', Colours.back()}});
        break;
    case CMARK_NODE_LINEBREAK: Inline.push_back(InlineCell{TextCell{}, true}); break;
    case CMARK_NODE_CODE:
        Colours.push_back(MarkdownPalette::InlineCode);
        AppendInline(Literal(node), PlaceOf(node));
        Colours.pop_back();
        break;
    case CMARK_NODE_HTML_INLINE: InlineHtml(node); break;
    case CMARK_NODE_EMPH: Colours.push_back(MarkdownPalette::Emphasis); break;
    case CMARK_NODE_STRONG: Colours.push_back(MarkdownPalette::Strong); break;
    case CMARK_NODE_LINK:
        if (const auto entry = EntryLabels.find(node); entry != EntryLabels.end()) {
            Colours.push_back(MarkdownPalette::Key);
            AppendInlineBytes(Bytes(entry->second + " "));
            Colours.pop_back();
        }
        Colours.push_back(MarkdownPalette::Link);
        break;
    case CMARK_NODE_IMAGE:
        if (InBadgeRow && Badges++ > 0) {
            // Badges stand apart by a bar: their alt texts have spaces of their own.
            Inline.push_back(InlineCell{TextCell{' ', MarkdownPalette::Text}});
            Inline.push_back(InlineCell{TextCell{Glyphs.Bar, MarkdownPalette::Rule}});
            Inline.push_back(InlineCell{TextCell{' ', MarkdownPalette::Text}});
        }
        Colours.push_back(MarkdownPalette::Image);
        if (!InBadgeRow) AppendInlineBytes(Bytes("[image: "));
        ImageStart = Inline.size();
        break;
    default:
        if (IsType(node, "strikethrough")) {
            Colours.push_back(MarkdownPalette::Struck);
        } else if (IsType(node, "table")) {
            StartBlock(node);
            InTable = true;
            TableRows.clear();
            TableHeaderRows = 0;
            const uint16_t columns = cmark_gfm_extensions_get_table_columns(node);
            const uint8_t* alignments = cmark_gfm_extensions_get_table_alignments(node);
            TableAlignments.assign(columns, 0);
            for (uint16_t i = 0; alignments && i < columns; ++i) TableAlignments[i] = alignments[i];
        } else if (IsType(node, "table_header") || IsType(node, "table_row")) {
            TableRows.emplace_back();
            if (IsType(node, "table_header")) TableHeaderRows = TableRows.size();
            Colours.push_back(IsType(node, "table_header") ? MarkdownPalette::TableHeading : MarkdownPalette::Text);
        } else if (IsType(node, "table_cell")) {
            Inline.clear();
        } else if (cmark_node_get_type(node) != CMARK_NODE_DOCUMENT && cmark_node_first_child(node) == nullptr) {
            Note(PlaceOf(node), std::string("a Markdown ") + cmark_node_get_type_string(node) + " is not shown");
        }
        break;
    }
}

void Layout::Exit(cmark_node* node) {
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_PARAGRAPH:
        InBadgeRow = false;
        if (InTable) break;
        FlowInline();
        PendingBlank = Lists.empty() || !Lists.back().Tight || cmark_node_get_type(cmark_node_parent(node)) != CMARK_NODE_ITEM;
        break;
    case CMARK_NODE_HEADING: EndHeading(node); break;
    case CMARK_NODE_BLOCK_QUOTE:
        PopContainer();
        Colours.pop_back();
        PendingBlank = true;
        break;
    case CMARK_NODE_LIST:
        Lists.pop_back();
        PendingBlank = true;
        break;
    case CMARK_NODE_ITEM: PopContainer(); break;
    case CMARK_NODE_EMPH:
    case CMARK_NODE_STRONG: Colours.pop_back(); break;
    case CMARK_NODE_LINK: EndLink(node); break;
    case CMARK_NODE_IMAGE:
        if (!InBadgeRow) AppendInlineBytes(Bytes("]"));
        else if (Inline.size() == ImageStart) AppendInlineBytes(Bytes("image"));  // a badge without alt text
        Colours.pop_back();
        break;
    default:
        if (IsType(node, "strikethrough")) {
            Colours.pop_back();
        } else if (IsType(node, "table")) {
            EndTable(node);
        } else if (IsType(node, "table_header") || IsType(node, "table_row")) {
            Colours.pop_back();
        } else if (IsType(node, "table_cell")) {
            if (!TableRows.empty()) TableRows.back().push_back(std::move(Inline));
            Inline.clear();
        }
        break;
    }
}

void Layout::StartItem(cmark_node* node) {
    ListState& list = Lists.back();
    if (list.Tight) PendingBlank = false;
    StartBlock(node);
    CellRow marker;
    if (IsType(node, "tasklist")) {
        const bool done = cmark_gfm_extensions_get_tasklist_item_checked(node);
        marker = Cells({'[', done ? Glyphs.CheckMark : uint8_t{' '}, ']', ' '}, MarkdownPalette::Bullet);
    } else if (list.Ordered) {
        marker = Cells(Bytes(std::to_string(list.Next++) + list.Delimiter + " "), MarkdownPalette::Bullet);
    } else {
        marker = Cells({Glyphs.Bullets[(Lists.size() - 1) % sizeof Glyphs.Bullets], ' '}, MarkdownPalette::Bullet);
    }
    const size_t width = marker.size();
    PushContainer(std::move(marker), Spaces(width));
}

void Layout::LeafBlock(cmark_node* node) {
    StartBlock(node);
    switch (cmark_node_get_type(node)) {
    case CMARK_NODE_CODE_BLOCK: {
        const char* info = cmark_node_get_fence_info(node);
        if (info && std::strncmp(info, "selfshow", 8) == 0 && (info[8] == 0 || info[8] == ' ')) PassThrough(node);
        else CodeBlock(node);
        break;
    }
    case CMARK_NODE_HTML_BLOCK: HtmlBlock(node); break;
    default: ThematicBreak(node); break;
    }
    PendingBlank = true;
}

// A code block's lines as the source has them, tabs expanded: each of its lines
// with its place (fenced blocks start on the line after the fence).
std::vector<std::pair<std::string, uint32_t>> CodeLines(cmark_node* node) {
    std::vector<std::pair<std::string, uint32_t>> lines;
    const std::string text = Literal(node);
    int length = 0, offset = 0;
    char character = 0;
    const bool fenced = cmark_node_get_fenced(node, &length, &offset, &character) != 0;
    uint32_t line = static_cast<uint32_t>(std::max(1, cmark_node_get_start_line(node))) + (fenced ? 1u : 0u);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string one = text.substr(start, end - start);
        if (!one.empty() && one.back() == '\r') one.pop_back();
        lines.emplace_back(one, line++);
        start = end + 1;
    }
    return lines;
}

void Layout::CodeBlock(cmark_node* node) {
    const unsigned tabs = Settings.Reading.TabWidth ? Settings.Reading.TabWidth : 8;
    std::vector<std::pair<std::vector<uint8_t>, uint32_t>> lines;
    size_t widest = 0;
    for (const auto& [text, line] : CodeLines(node)) {
        lines.emplace_back(ExpandTabs(Decode(text.data(), text.size(), Place{line, Block.Column}), tabs), line);
        widest = std::max(widest, lines.back().first.size());
    }
    // The panel is as wide as the widest line and a blank either side, not
    // the whole text: its background costs a code and the cells it covers.
    const size_t width = std::min<size_t>(Width(), widest + 2);
    const LineOrigin origin{Block.Line, Block.Column};
    const auto row = [&](const std::vector<uint8_t>& text) {
        CellRow cells = Cells(" ", MarkdownPalette::CodeBlock);
        for (uint8_t b : text) cells.push_back(TextCell{b, MarkdownPalette::CodeBlock});
        while (cells.size() < width) cells.push_back(TextCell{' ', MarkdownPalette::CodeBlock});
        return cells;
    };
    EmitRow(row({}), origin);
    for (const auto& [text, line] : lines) EmitRow(row(text), LineOrigin{line, Block.Column});
    EmitRow(row({}), origin);
}

// A block of document source: its codes kept, only its characters converted.
void Layout::PassThrough(cmark_node* node) {
    const unsigned tabs = Settings.Reading.TabWidth ? Settings.Reading.TabWidth : 8;
    for (const auto& [text, line] : CodeLines(node)) {
        const Place at{line, Block.Column};
        LaidLine laid;
        laid.PassedThrough = true;
        laid.Source = ExpandTabs(Decode(text.data(), text.size(), at), tabs);
        laid.Origin = LineOrigin{line, Block.Column, true, Block.Line};
        Laid.push_back(std::move(laid));
    }
}

// The text of the first <h1> to <h6> element of some HTML, its inner tags
// left out and its white space read as single spaces; empty when it has none.
std::string HtmlHeadingText(const std::string& html) {
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t open = 0;
    while ((open = lower.find("<h", open)) != std::string::npos) {
        if (open + 3 < lower.size() && lower[open + 2] >= '1' && lower[open + 2] <= '6' &&
            (lower[open + 3] == '>' || lower[open + 3] == ' ' || lower[open + 3] == '\n'))
            break;
        open += 2;
    }
    if (open == std::string::npos) return "";
    const size_t start = lower.find('>', open);
    const size_t end = start == std::string::npos ? start : lower.find("</h", start);
    if (end == std::string::npos) return "";
    std::string text;
    bool inTag = false;
    for (size_t i = start + 1; i < end; ++i) {
        const char c = html[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) {
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (!space) text += c;
            else if (!text.empty() && text.back() != ' ') text += ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The alt text of the first <img> of some HTML; empty when it has none.
std::string ImageAltText(const std::string& html) {
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t img = lower.find("<img");
    const size_t alt = img == std::string::npos ? img : lower.find("alt=", img);
    if (alt == std::string::npos || alt > lower.find('>', img) || alt + 5 > html.size()) return "";
    const char quote = html[alt + 4];
    if (quote != '"' && quote != '\'') return "";
    const size_t end = html.find(quote, alt + 5);
    return end == std::string::npos ? "" : html.substr(alt + 5, end - alt - 5);
}

// HTML as a reader of the rendered page sees it: its text, without the tags
// and comments.
void Layout::HtmlBlock(cmark_node* node) {
    const std::string html = Literal(node);
    std::string text;
    for (size_t i = 0; i < html.size();) {
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
        } else if (html[i] == '<') {
            const size_t end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            text += ' ';
        } else {
            text += html[i] == '\n' || html[i] == '\r' || html[i] == '\t' ? ' ' : html[i];
            ++i;
        }
    }
    Note(Block, "an HTML block: its text is shown, its tags are left out");
    // A logo at the very top names the document as a heading would.
    const bool first = cmark_node_previous(node) == nullptr && cmark_node_get_type(cmark_node_parent(node)) == CMARK_NODE_DOCUMENT;
    const std::string heading = first && HtmlHeadingText(html).empty() ? ImageAltText(html) : HtmlHeadingText(html);
    if (!heading.empty() && FirstHeadingFrom == TitleSource::None) {
        std::string ignored;
        FirstHeading.clear();
        Utf8ToCodePage(std::vector<uint8_t>(heading.begin(), heading.end()), Settings.Reading.Page, FirstHeading, ignored);
        FirstHeadingFrom = TitleSource::HtmlHeading;
        FirstHeadingAt = Block;
    }
    if (text.find_first_not_of(' ') == std::string::npos) {
        PendingBlank = false;
        return;
    }
    Colours.push_back(MarkdownPalette::Text);
    AppendInlineBytes(Decode(text.data(), text.size(), Block));
    Colours.pop_back();
    FlowInline();
}

void Layout::ThematicBreak(cmark_node*) {
    const size_t length = Containers.empty() ? ScreenColumns : Width() + RightMargin;
    EmitRow(CellRow(length, TextCell{Glyphs.SingleRule, MarkdownPalette::Rule}), LineOrigin{Block.Line, Block.Column}, {},
            true);
}

void Layout::InlineHtml(cmark_node* node) {
    std::string tag = Literal(node);
    std::string name;
    for (char c : tag)
        if (c != '<' && c != '/' && c != ' ' && c != '>') name += static_cast<char>(c | 0x20);
    if (name == "br") {
        Inline.push_back(InlineCell{TextCell{}, true});
        return;
    }
    if (tag.compare(0, 4, "<!--") != 0) Note(PlaceOf(node), "an HTML tag is left out; the text around it is shown");
}

// The address of a link, as the settings say: a number behind the text that
// the end of the section lists, the address behind the text, or nothing;
// nothing either when the text is the address (an autolink), when the
// address is a place in this document, or in a row of badges.
void Layout::EndLink(cmark_node* node) {
    const std::string url = cmark_node_get_url(node) ? cmark_node_get_url(node) : "";
    std::string text;
    for (cmark_node* child = cmark_node_first_child(node); child; child = cmark_node_next(child)) text += Literal(child);
    Colours.back() = MarkdownPalette::Address;
    const bool shown = !url.empty() && url[0] != '#' && Bare(url) != Bare(text) && !InBadgeRow;
    if (shown && Settings.Links == LinkAddresses::After) {
        Inline.push_back(InlineCell{TextCell{' ', MarkdownPalette::Text}});
        AppendInlineBytes(Bytes("<"));
        AppendInlineBytes(Decode(url.data(), url.size(), PlaceOf(node)));
        AppendInlineBytes(Bytes(">"));
    } else if (shown && Settings.Links == LinkAddresses::Numbered) {
        size_t number = 0;
        while (number < Addresses.size() && Addresses[number].Url != url) ++number;
        if (number == Addresses.size()) Addresses.push_back(Address{url, PlaceOf(node)});
        AppendInlineBytes(Bytes("[" + std::to_string(number + 1) + "]"));
    }
    Colours.pop_back();
}

// The addresses the section's links were numbered with, one a line, under
// the section's text.
void Layout::ListAddresses() {
    if (Addresses.empty()) return;
    const Place block = Block;
    if (!Laid.empty()) EmitBlankLine();
    Colours.push_back(MarkdownPalette::Address);
    for (size_t i = 0; i < Addresses.size(); ++i) {
        Block = Addresses[i].Where;
        AppendInlineBytes(Bytes("[" + std::to_string(i + 1) + "] "));
        AppendInlineBytes(Decode(Addresses[i].Url.data(), Addresses[i].Url.size(), Addresses[i].Where));
        FlowInline();
    }
    Colours.pop_back();
    Addresses.clear();
    Block = block;
    PendingBlank = true;
}

void Layout::EndHeading(cmark_node* node) {
    const int level = cmark_node_get_heading_level(node);
    std::vector<uint8_t> codes;
    HeadingLines[node] = Laid.size();
    if (OwnContents) {
        if (node == OwnContentsHeading) AppendAnchor('0', codes);  // F10
        else if (const auto target = EntryTargets.find(node); target != EntryTargets.end()) AppendAnchor(target->second, codes);
    } else if (level == SectionLevel) {
        ++HeadingsSeen;
        CellRow name;
        for (const InlineCell& piece : Inline) name.push_back(piece.Break ? TextCell{' ', Colours.back()} : piece.Cell);
        if (HeadingsSeen <= SectionKeys) AppendAnchor(static_cast<uint8_t>('0' + HeadingsSeen), codes);
        Sections.push_back(Section{name, Block, Laid.size()});
    }
    std::vector<uint8_t> text;
    for (const InlineCell& piece : Inline) text.push_back(piece.Break ? ' ' : piece.Cell.Char);
    if (level == 1 && TitleFrom == TitleSource::None) {
        Title = text;
        TitleFrom = TitleSource::LevelOneHeading;
        TitleAt = Block;
    } else if (FirstHeadingFrom == TitleSource::None) {
        FirstHeading = text;
        FirstHeadingFrom = TitleSource::Heading;
        FirstHeadingAt = Block;
    }
    FlowInline(codes);
    Colours.pop_back();
    if (level <= 2)
        EmitRow(CellRow(Width(), TextCell{level == 1 ? Glyphs.DoubleRule : Glyphs.SingleRule, MarkdownPalette::Rule}),
                LineOrigin{Block.Line, Block.Column});
    PendingBlank = true;
}

// The column widths of a table: as wide as their cells where the text has
// room; else the widest columns narrowed, down to their longest word, until
// the table fits. Where even the longest words do not fit, the columns with
// the longest are narrowed first, down to NarrowestColumn, and their words are
// split. Empty when even that does not fit.
constexpr size_t NarrowestColumn = 6;

size_t TableWidth(const std::vector<size_t>& widths) {
    size_t sum = 1;
    for (size_t w : widths) sum += w + 3;
    return sum;
}

// Narrows the widest of widths, one cell at a time, down to floor, until the
// table fits room: false when it cannot.
bool NarrowWidest(std::vector<size_t>& widths, const std::vector<size_t>& floor, size_t room) {
    for (size_t over = TableWidth(widths); over > room; --over) {
        size_t widest = 0;
        for (size_t i = 0; i < widths.size(); ++i)
            if (widths[i] - floor[i] > widths[widest] - floor[widest]) widest = i;
        if (widths[widest] == floor[widest]) return false;
        --widths[widest];
    }
    return true;
}

void Layout::EndTable(cmark_node*) {
    InTable = false;
    size_t columns = TableAlignments.size();
    for (const auto& row : TableRows) columns = std::max(columns, row.size());
    std::vector<size_t> natural(columns, 1), longest(columns, 1);
    for (const auto& row : TableRows)
        for (size_t i = 0; i < row.size(); ++i) {
            for (const CellRow& line : Wrap(row[i], SIZE_MAX / 2)) natural[i] = std::max(natural[i], line.size());
            longest[i] = std::max(longest[i], LongestWord(row[i]));
        }
    std::vector<size_t> least(columns), narrowest(columns);
    for (size_t i = 0; i < columns; ++i) {
        least[i] = std::min(natural[i], NarrowestColumn);
        narrowest[i] = std::max(least[i], std::min(natural[i], longest[i]));
    }
    std::vector<size_t> widths = natural;
    const bool fits = NarrowWidest(narrowest, least, Width());
    if (fits) {
        NarrowWidest(widths, narrowest, Width());
        for (size_t i = 0; i < columns; ++i)
            if (widths[i] < longest[i])
                Note(Block, "column " + std::to_string(i + 1) + " of this table has a word of " + std::to_string(longest[i]) +
                                " characters, more than the " + std::to_string(widths[i]) +
                                " the table can give it: the word is split");
    } else {
        Warn(Block, "this table of " + std::to_string(columns) + " columns is " + std::to_string(TableWidth(least)) +
                        " columns wide even with its cells wrapped, and the text " + std::to_string(Width()) +
                        ": its rows are kept whole, and a reader reads the rest with Right");
    }
    const LineOrigin origin{Block.Line, Block.Column};
    const auto border = [&](const TableBorder& b) {
        CellRow row{TextCell{b.Left, MarkdownPalette::TableRule}};
        for (size_t i = 0; i < columns; ++i) {
            row.insert(row.end(), widths[i] + 2, TextCell{Glyphs.SingleRule, MarkdownPalette::TableRule});
            row.push_back(TextCell{i + 1 < columns ? b.Middle : b.Right, MarkdownPalette::TableRule});
        }
        EmitRow(row, origin);
    };
    border(Glyphs.TableTop);
    for (size_t r = 0; r < TableRows.size(); ++r) {
        if (r == TableHeaderRows && r > 0) border(Glyphs.TableMiddle);
        std::vector<std::vector<CellRow>> cells(columns);
        size_t height = 1;
        for (size_t i = 0; i < columns; ++i) {
            cells[i] = i < TableRows[r].size() ? Wrap(TableRows[r][i], widths[i]) : std::vector<CellRow>{CellRow{}};
            height = std::max(height, cells[i].size());
        }
        for (size_t l = 0; l < height; ++l) {
            CellRow row{TextCell{Glyphs.Bar, MarkdownPalette::TableRule}};
            for (size_t i = 0; i < columns; ++i) {
                const CellRow cell = l < cells[i].size() ? cells[i][l] : CellRow{};
                const size_t room = widths[i] - std::min(widths[i], cell.size());
                const uint8_t align = i < TableAlignments.size() ? TableAlignments[i] : 0;
                const size_t before = align == 'r' ? room : align == 'c' ? room / 2 : 0;
                row.push_back(TextCell{' ', MarkdownPalette::Text});
                row.insert(row.end(), before, TextCell{' ', MarkdownPalette::Text});
                row.insert(row.end(), cell.begin(), cell.end());
                row.insert(row.end(), room - before + 1, TextCell{' ', MarkdownPalette::Text});
                row.push_back(TextCell{Glyphs.Bar, MarkdownPalette::TableRule});
            }
            EmitRow(row, origin);
        }
    }
    border(Glyphs.TableBottom);
    TableRows.clear();
    PendingBlank = true;
}

// The first line sets the colour, the title bar and the key summary; the
// contents block (label 0, F10) lists the sections: the first nine on their F
// keys, the rest with the line number that N goes to.
void Layout::WriteFront() {
    std::vector<uint8_t> first;
    AppendColourCode(MarkdownPalette::Text, first);
    if (!Settings.HasTitle && !Title.empty()) AppendTitleCode(Title, first);
    const size_t keyed = std::min<size_t>(OwnContents ? EntryHeadings.size() : Sections.size(), SectionKeys);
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
    if (!Sections.empty() && !OwnContents) {
        std::vector<uint8_t> anchor;
        AppendAnchor('0', anchor);  // F10
        front.push_back(Drawn(anchor, Cells("  Contents", MarkdownPalette::Heading), LineOrigin{}));
        const size_t frontLines = front.size() + Sections.size() + 1;
        std::vector<std::string> labels;
        size_t labelWidth = 0;
        for (size_t i = 0; i < Sections.size(); ++i) {
            labels.push_back(i < SectionKeys ? "F" + std::to_string(i + 1)
                                             : "N " + std::to_string(frontLines + Sections[i].FirstLine + 1));
            labelWidth = std::max(labelWidth, labels.back().size());
        }
        for (size_t i = 0; i < Sections.size(); ++i) {
            CellRow row = Spaces(LeftMargin + 2);
            const CellRow key = Cells(Bytes(labels[i]), MarkdownPalette::Key);
            row.insert(row.end(), key.begin(), key.end());
            row.resize(LeftMargin + 2 + labelWidth + 2, TextCell{' ', MarkdownPalette::Text});
            for (TextCell cell : Sections[i].Name) {
                if (row.size() >= LeftMargin + TextWidth) break;
                cell.Attribute = MarkdownPalette::Text;
                row.push_back(cell);
            }
            front.push_back(Drawn({}, row, LineOrigin{Sections[i].Where.Line, Sections[i].Where.Column}));
        }
        front.push_back(Drawn({}, {}, LineOrigin{}));
    }
    Laid.insert(Laid.begin(), front.begin(), front.end());
}

void Layout::WriteText() {
    for (const LaidLine& line : Laid) {
        if (line.PassedThrough) {
            Out.Text.insert(Out.Text.end(), line.Source.begin(), line.Source.end());
        } else {
            Out.Text.insert(Out.Text.end(), line.Codes.begin(), line.Codes.end());
            AppendCellRow(line.Cells, MarkdownPalette::Text, Out.Text);
        }
        Out.Text.push_back('\r');
        Out.Text.push_back('\n');
        Out.Origins.push_back(line.Origin);
    }
}

// The title bar's text, from the best source the document has; check says which.
void Layout::TakeTitle() {
    if (TitleFrom == TitleSource::None && FirstHeadingFrom != TitleSource::None) {
        Title = FirstHeading;
        TitleFrom = FirstHeadingFrom;
        TitleAt = FirstHeadingAt;
    }
    if (TitleFrom == TitleSource::None && !Settings.SourceName.empty()) {
        std::string ignored;
        const std::string& name = Settings.SourceName;
        Utf8ToCodePage(std::vector<uint8_t>(name.begin(), name.end()), Settings.Reading.Page, Title, ignored);
        TitleFrom = TitleSource::FileName;
    }
    if (Settings.HasTitle) return;
    if (TitleFrom == TitleSource::None) {
        Note(Place{}, "the title bar is blank: no front matter, heading or file name names the document (--title does)");
        return;
    }
    Note(TitleAt, "the title bar shows \"" + CodePageToUtf8(Settings.Reading.Page, Title.data(), Title.size()) + "\", " +
                      DescribeTitleSource(TitleFrom));
}

void Layout::Run(cmark_node* document, const std::vector<uint8_t>& frontTitle, const std::vector<size_t>& entryLines) {
    Title = frontTitle;
    if (!Title.empty()) TitleFrom = TitleSource::FrontMatter;
    FindSections(document);
    FindOwnContents(document, entryLines);
    if (OwnContents)
        Note(PlaceOf(OwnContents), "this list is the document's own contents: its entries lead on F keys to their "
                                   "headings, and F10 comes back to it; no contents is made");
    if (EntryHeadings.size() > SectionKeys)
        Note(PlaceOf(OwnContents), std::to_string(EntryHeadings.size() - SectionKeys) +
                                       " entries of the contents past the ninth have no F key: each shows the line "
                                       "number that N goes to");
    Colours.push_back(MarkdownPalette::Text);
    cmark_iter* iter = cmark_iter_new(document);
    for (cmark_event_type event; (event = cmark_iter_next(iter)) != CMARK_EVENT_DONE;) {
        cmark_node* node = cmark_iter_get_node(iter);
        if (event == CMARK_EVENT_ENTER) Enter(node);
        else if (event == CMARK_EVENT_EXIT) Exit(node);
    }
    cmark_iter_free(iter);
    ListAddresses();
    for (const Finding& f : CharacterFindings(Characters, Settings.Reading.Page)) Out.Findings.push_back(f);
    if (Sections.size() > SectionKeys && !OwnContents)
        Note(Sections[SectionKeys].Where,
             Sections.size() == SectionKeys + 1
                 ? std::string("1 section past the ninth has no F key: the contents lists it with the line number "
                               "that N goes to")
                 : std::to_string(Sections.size() - SectionKeys) +
                       " sections past the ninth have no F key: the contents lists them with the line number that N "
                       "goes to");
    TakeTitle();
    std::stable_sort(Out.Findings.begin(), Out.Findings.end(), [](const Finding& a, const Finding& b) {
        return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
    });
    WriteFront();
    WriteText();
    Out.Made = true;
}

struct FrontMatter {
    std::vector<uint8_t> Title;  // UTF-8
    std::string Language;
};

// A front matter value without its blanks and the quotes around it.
std::string FrontValue(const std::string& line, size_t keyLength) {
    std::string value = line.substr(keyLength);
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

// A front matter block (between lines of "---" at the very start) is no
// Markdown: its title and language are taken, and its lines are blanked so
// that every other line keeps its number.
FrontMatter TakeFrontMatter(std::vector<uint8_t>& source) {
    FrontMatter front;
    const auto lineAt = [&](size_t start) {
        size_t end = start;
        while (end < source.size() && source[end] != '\n') ++end;
        std::string line(source.begin() + static_cast<long>(start), source.begin() + static_cast<long>(end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return std::make_pair(line, end);
    };
    if (lineAt(0).first != "---") return front;
    size_t start = lineAt(0).second + 1;
    while (start < source.size()) {
        const auto [line, end] = lineAt(start);
        if (line == "---" || line == "...") {
            for (size_t i = 0; i < end; ++i)
                if (source[i] != '\n') source[i] = ' ';
            return front;
        }
        if (line.compare(0, 6, "title:") == 0) {
            const std::string value = FrontValue(line, 6);
            front.Title.assign(value.begin(), value.end());
        }
        if (line.compare(0, 5, "lang:") == 0) front.Language = FrontValue(line, 5);
        start = end + 1;
    }
    return {};  // no closing line: not front matter
}

}  // namespace

bool MarkdownAvailable() { return true; }

void ConvertMarkdown(const std::vector<uint8_t>& raw, const BuildSettings& settings, ConvertedSource& out) {
    std::vector<uint8_t> source = WithoutByteOrderMark(raw);
    bool badBytes = false;
    if (!settings.Reading.Utf8) {
        // The code page's bytes as UTF-8 for the parser; tabs and line ends stay what they are, not their glyphs.
        std::string utf8;
        for (uint8_t b : source)
            utf8 += b == '\t' || b == '\r' || b == '\n' ? std::string(1, char(b)) : CodePageToUtf8(settings.Reading.Page, &b, 1);
        source.assign(utf8.begin(), utf8.end());
    } else {
        // Bytes that are not UTF-8 reach the layout as U+FFFD; each is told here, at its own place.
        std::vector<uint8_t> ignored;
        std::vector<TextFault> faults;
        Utf8ToCodePage(source, settings.Reading.Page, ignored, faults);
        for (const TextFault& f : faults) {
            out.Findings.push_back(Finding{f.Line, f.Column, Severity::Error, f.Message});
            badBytes = true;
        }
    }
    const FrontMatter front = TakeFrontMatter(source);
    std::vector<uint8_t> title;
    std::string ignored;
    if (!front.Title.empty()) Utf8ToCodePage(front.Title, settings.Reading.Page, title, ignored);
    if (IsLanguageTag(front.Language)) out.Language = front.Language;
    else if (!front.Language.empty())
        out.Findings.push_back(Finding{1, 1, Severity::Warning,
                                       "the front matter's lang: \"" + front.Language +
                                           "\" is no language tag (such as ru or pt-BR): the page names none from it"});

    cmark_gfm_core_extensions_ensure_registered();
    ParserPtr parser(cmark_parser_new(CMARK_OPT_VALIDATE_UTF8 | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE), cmark_parser_free);
    for (const char* name : {"table", "strikethrough", "tasklist", "autolink"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    cmark_parser_feed(parser.get(), reinterpret_cast<const char*>(source.data()), source.size());
    NodePtr document(cmark_parser_finish(parser.get()), cmark_node_free);
    const SourceLines lines(source);
    // A contents of the document's own with more than nine entries shows the
    // line of each past the ninth: each run lays out with the lines the run
    // before found, until they stay where they are.
    const ConvertedSource given = out;
    std::vector<size_t> entryLines;
    for (int run = 0; run < 4; ++run) {
        out = given;
        Layout layout(lines, settings, badBytes, out);
        layout.Run(document.get(), title, entryLines);
        if (layout.Entries() <= SectionKeys || layout.EntryLines() == entryLines) return;
        entryLines = layout.EntryLines();
    }
}

}  // namespace selfshow
