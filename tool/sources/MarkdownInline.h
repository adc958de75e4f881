#pragma once
// The inline text of a Markdown block: its characters in the document's
// code page, each fault told at its place in the source, as cells in the
// colour of the construct around them, wrapped into rows of a width.
#include <cstdint>
#include <vector>

#include "platform/CodePage.h"
#include "tool/sources/CellText.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/MarkdownNodes.h"

namespace selfshow::markdown {

// An inline piece: a cell, or a hard line break.
struct InlineCell {
    TextCell Cell;
    bool Break = false;
};

// The inline pieces wrapped into lines of the width: a word that fits a line
// is never split, a longer one is cut at the width; a hard break ends a
// line; a run of spaces reads as one. One line at least.
std::vector<CellRow> Wrap(const std::vector<InlineCell>& pieces, size_t width);

// The longest word of the pieces.
size_t LongestWord(const std::vector<InlineCell>& pieces);

// Characters into the code page, each fault at its place in the source.
class CharacterReader {
public:
    // skipReplacementFaults: the source's bytes that are not UTF-8 are told
    // already, so the U+FFFD that stands for each is not told again.
    CharacterReader(const CodePage& page, bool skipReplacementFaults, Notes notes)
        : Page(page), SkipReplacementFaults(skipReplacementFaults), Told(notes) {}

    std::vector<uint8_t> Decode(const char* utf8, size_t length, Place at);
    // What the code page lacks, each said once where it first stands.
    std::vector<Finding> Findings() const { return CharacterFindings(Characters, Page); }

private:
    const CodePage& Page;
    const bool SkipReplacementFaults;
    Notes Told;
    CharacterTally Characters;
};

// The inline pieces of the block being laid out, each in the colour on top
// of the stack of the constructs around it.
struct InlineRun {
    explicit InlineRun(CharacterReader& characters) : Characters(characters) {}

    void Append(const char* utf8, Place at);
    // Bytes of the code page; a tab is a space.
    void AppendBytes(const std::vector<uint8_t>& bytes);

    std::vector<uint8_t> Colours;  // back() colours text
    std::vector<InlineCell> Pieces;

private:
    CharacterReader& Characters;
};

}  // namespace selfshow::markdown
