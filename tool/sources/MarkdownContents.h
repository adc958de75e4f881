#pragma once
// The sections of a Markdown document and the keys that reach them: its
// headings of the section level on F1 to F9 and a contents block on F10;
// or, where the document has a contents of its own near the top, that list,
// its entries leading on the F keys to their headings.
#include <cmark-gfm.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tool/sources/MarkdownNodes.h"
#include "tool/sources/MarkdownRows.h"

namespace selfshow::markdown {

constexpr unsigned SectionKeys = 9;  // labels 1 to 9 on F1 to F9; F10 (label 0) is the contents

class Contents {
public:
    Contents(const SourceLines& lines, const Notes& notes) : Lines(lines), Told(notes) {}

    // Finds the section level and the document's own contents, and tells
    // what they are. entryLines: the line of each heading the document's own
    // contents leads to, as an earlier run found them; empty on the first run.
    void Find(cmark_node* document, const std::vector<size_t>& entryLines);

    // Whether the list is the document's own contents with no heading above
    // it to carry its anchor: the list's first row carries it.
    bool AnchorsList(cmark_node* list) const { return list == OwnContents && !OwnContentsHeading; }
    // The key or line an entry's link shows in front of its text; null for any other link.
    const std::string* EntryLabel(cmark_node* link) const;
    // Whether a heading of this level starts a section of the contents block.
    bool StartsSection(int level) const { return !OwnContents && level == SectionLevel; }
    int Level() const { return SectionLevel; }

    // A heading laid out from line `line` on: the anchor its line carries,
    // where an entry of the own contents leads to it.
    std::vector<uint8_t> HeadingAnchor(cmark_node* heading, size_t line);
    // A section's heading laid out from line `line` on: the anchor its line carries.
    std::vector<uint8_t> AddSection(CellRow name, Place where, size_t line);

    // The F keys in use: the first nine sections or entries.
    size_t Keyed() const;
    // Once the document is laid out: the sections that get no F key.
    void NoteUnkeyed() const;
    // The contents block (label 0, F10), listing the sections: the first nine
    // on their F keys, the rest with the line number that N goes to; empty
    // for a document with its own contents or without sections. `before`:
    // the lines in front of it.
    std::vector<LaidLine> Block(size_t before) const;

    // The line (from 1) of each heading the document's own contents leads to.
    std::vector<size_t> EntryLines() const;
    size_t Entries() const { return EntryHeadings.size(); }

private:
    struct Section {
        CellRow Name;
        Place Where;
        size_t FirstLine = 0;  // its heading's line in the laid-out text, before the front is put before it
    };

    void FindSections(cmark_node* document);
    void FindOwnContents(cmark_node* document, const std::vector<size_t>& entryLines);

    const SourceLines& Lines;
    const Notes Told;
    int SectionLevel = 0;
    std::vector<Section> Sections;
    size_t HeadingsSeen = 0;  // of the section level

    // A contents of the document's own: a list of links to its headings near
    // the top, whose entries take the F keys in place of a contents block.
    cmark_node* OwnContents = nullptr;
    cmark_node* OwnContentsHeading = nullptr;        // the heading right above it, if any
    std::map<cmark_node*, std::string> EntryLabels;  // an entry's link: the key or line that reaches its heading
    std::map<cmark_node*, uint8_t> EntryTargets;     // a heading an entry leads to: its label
    std::vector<cmark_node*> EntryHeadings;          // in the entries' order
    std::map<cmark_node*, size_t> HeadingLines;      // a heading: its line in the laid-out text
};

}  // namespace selfshow::markdown
