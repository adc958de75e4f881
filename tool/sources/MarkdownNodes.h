#pragma once
// What the Markdown layout reads from cmark-gfm's tree: a node's kind and
// text, the links, badges and contents lists it recognises, the text of
// HTML, and every node's place in the source as a reader counts it.
#include <cmark-gfm.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tool/common/Findings.h"

namespace selfshow::markdown {

using NodePtr = std::unique_ptr<cmark_node, decltype(&cmark_node_free)>;
using ParserPtr = std::unique_ptr<cmark_parser, decltype(&cmark_parser_free)>;

bool IsType(cmark_node* node, const char* name);
// A node's literal text, empty where it has none.
const char* Literal(cmark_node* node);

// An address as a reader compares it with a link's text: without its
// scheme and a closing slash.
std::string Bare(std::string address);

// Whether a paragraph is a row of badges: images, at least one inside a
// link, with nothing but white space beside them.
bool IsBadgeRow(cmark_node* paragraph);

// The text of a node's inline children, as a heading's anchor is made from it.
std::string NodeText(cmark_node* node);

// A heading's anchor as pages of Markdown make it: small letters, digits,
// '-' and '_' kept, a space a '-', other punctuation left out.
std::string Slug(const std::string& text);

// The link an entry of a contents starts with: its item's first paragraph
// opens with a link to a place in the document.
cmark_node* EntryLink(cmark_node* item);

// Whether a list is a contents: two entries or more, each a link to a place in the document.
bool IsContentsList(cmark_node* list);

// A code block's lines as the source has them, tabs expanded: each of its lines
// with its place (fenced blocks start on the line after the fence).
std::vector<std::pair<std::string, uint32_t>> CodeLines(cmark_node* node);

// The text of the first <h1> to <h6> element of some HTML, its inner tags
// left out and its white space read as single spaces; empty when it has none.
std::string HtmlHeadingText(const std::string& html);

// The alt text of the first <img> of some HTML; empty when it has none.
std::string ImageAltText(const std::string& html);

// HTML as a reader of the rendered page sees it: its text, without the tags
// and comments, a tag read as a space.
std::string HtmlText(const std::string& html);

struct Place {
    uint32_t Line = 1;
    uint32_t Column = 1;
};

// The source's lines, to turn cmark's byte columns into character columns.
// A count of the characters before every 64th byte keeps each question to a
// few bytes' scan, however long the line: a column is asked for every node,
// and deep nesting puts many nodes far along one line.
class SourceLines {
public:
    explicit SourceLines(const std::vector<uint8_t>& bytes);

    // The character column of a byte column of a line, both from 1.
    uint32_t CharacterColumn(int line, int byteColumn) const;
    // Where a node starts; `otherwise` for one cmark gives no place.
    Place PlaceOf(cmark_node* node, Place otherwise) const;

private:
    static constexpr size_t Stride = 64;
    static bool StartsCharacter(uint8_t b) { return (b & 0xC0) != 0x80; }

    // The characters that start before byte offset.
    size_t CharactersUpTo(size_t offset) const;

    const std::vector<uint8_t>& Bytes;
    std::vector<size_t> Starts;
    std::vector<size_t> CharactersBefore;  // entry k: the characters in bytes 0 to 64k - 1
};

// Where the layout's findings go, each at its place in the source.
struct Notes {
    std::vector<Finding>& Findings;
    void Note(Place where, const std::string& message) const {
        Findings.push_back(Finding{where.Line, where.Column, Severity::Info, message});
    }
    void Warn(Place where, const std::string& message) const {
        Findings.push_back(Finding{where.Line, where.Column, Severity::Warning, message});
    }
};

}  // namespace selfshow::markdown
