/*
 * Turns the raw text into what the passes work on: lines, the codes of a line with their screen
 * columns, and the anchors of a label. Lines are views into the text's bytes, so the text must
 * outlive them, and LineStart relies on that to get a line's position back.
 */
#include "tool/lint/LintedText.h"

#include "locate/Locate.h"
#include "render/Render.h"
#include "tool/sources/Encoding.h"
#include "viewer/Viewer.h"

namespace selfshow::lint {

std::vector<TextLine> SplitLines(const std::vector<uint8_t>& text) {
    std::vector<TextLine> lines;
    size_t start = 0;
    // Runs one past the end so that a last line without LF is kept; after a final LF nothing is
    // added. "ab", CR, LF, "cd" gives two lines of length 2.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != LF) continue;
        if (i == text.size() && start == text.size()) break;
        size_t length = 0;
        while (start + length < i && text[start + length] != CR) ++length;
        lines.push_back(TextLine{text.data() + start, length});
        start = i + 1;
    }
    return lines;
}

std::vector<Code> ReadCodes(TextLine line, size_t from, bool limited) {
    std::vector<Code> codes;
    uint32_t column = 0;
    // With `limited`, even codes that take no column go unread once the last column is filled.
    for (size_t at = from; at < line.Length && !(limited && column >= ScreenColumns);) {
        const LineCode code = ReadLineCode(line, at);
        codes.push_back(Code{code, column});
        if (RowOf(code.Kind).TakesColumn) ++column;
        at += code.Length;
    }
    return codes;
}

bool IsCommand(const Code& code, CommandId id) {
    return code.Command && code.Command->Id == id;
}

bool RunsWhenDrawnFrom(TextLine line, size_t offset, uint8_t command) {
    for (const Code& code : ReadCodes(line, offset, true))
        if (code.Kind == CodeKind::Command && code.Byte == command) return true;
    return false;
}

bool OnPage(size_t line, size_t top) { return top <= line && line < top + PageLines; }

std::string Shown(uint8_t b) {
    if (b == CR) return "the line end";
    if (b > 0x20 && b < 0x7F) return std::string("'") + static_cast<char>(b) + "'";
    return "byte " + ByteName(b);
}

const std::vector<Anchor>& LintedText::AnchorsOf(uint8_t label) {
    std::vector<Anchor>& anchors = Anchors[label];
    // A flag of its own, as an empty list may also mean a label without anchors.
    if (Scanned[label]) return anchors;
    Scanned[label] = true;
    for (size_t l = 0; l < Lines.size(); ++l) {
        const size_t start = LineStart(l);
        uint32_t position = static_cast<uint32_t>(start), after = 0;
        while (ScanLineForLabel(Segment.Doc, label, position, after)) {
            // The scan ends just behind a three-byte anchor: in a line starting at 100, after =
            // 108 gives offset 5.
            anchors.push_back(Anchor{l, size_t{after} - 3 - start});
            position = after;
        }
    }
    return anchors;
}

std::string LintedText::CodeText(const Code& code) const {
    std::string text = "~/";
    if (code.Byte == CR) return text;
    // CommandWithArgument cuts these last four characters off again, so the two must change
    // together.
    const bool direct = code.Command && code.Command->Argument == ArgumentKind::Direct;
    return text + CodePageToUtf8(Page, &code.Byte, 1) + (direct ? "...}" : "");
}

void LintedText::Add(size_t line, size_t offset, Severity level, std::string message) {
    Findings.push_back(Finding{static_cast<uint32_t>(line + 1), static_cast<uint32_t>(offset + 1), level,
                               std::move(message)});
}

}  // namespace selfshow::lint
