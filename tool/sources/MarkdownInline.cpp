#include "tool/sources/MarkdownInline.h"

#include <algorithm>
#include <cstring>

namespace selfshow::markdown {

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

size_t LongestWord(const std::vector<InlineCell>& pieces) {
    size_t longest = 0, current = 0;
    for (const InlineCell& piece : pieces) {
        current = piece.Break || piece.Cell.Char == ' ' ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    return longest;
}

std::vector<uint8_t> CharacterReader::Decode(const char* utf8, size_t length, Place at) {
    // A text holds a line end only from a character reference (&#10;, &#13;):
    // stored, it would end the line; it is a space, told at its place.
    std::vector<uint8_t> text(utf8, utf8 + length);
    for (size_t i = 0, column = 0; i < text.size(); ++i) {
        if ((text[i] & 0xC0) != 0x80) ++column;  // one line: the column is the character
        if (text[i] != '\n' && text[i] != '\r') continue;
        Told.Warn(Place{at.Line, at.Column + static_cast<uint32_t>(column) - 1},
             "a character reference to a line end (&#10; or &#13;) would end the line here; it is written as a space");
        text[i] = ' ';
    }
    DecodedText decoded;
    DecodeUtf8(text, Page, decoded);
    for (const CharacterUse& use : decoded.Tally.Uses()) {
        // A byte that is not UTF-8 reaches the layout as U+FFFD, and is told where it stands in the source.
        if (use.CodePoint == 0xFFFD && SkipReplacementFaults) continue;
        Characters.Add(use, at.Line, at.Column + use.Column - 1);  // one line: the column is the character
    }
    return decoded.Bytes;
}

void InlineRun::AppendBytes(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) Pieces.push_back(InlineCell{TextCell{b == '\t' ? uint8_t(' ') : b, Colours.back()}});
}

void InlineRun::Append(const char* utf8, Place at) { AppendBytes(Characters.Decode(utf8, std::strlen(utf8), at)); }

}  // namespace selfshow::markdown
