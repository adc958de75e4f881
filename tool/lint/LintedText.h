#pragma once
// The linter's reading of a document text, shared by its passes: the lines
// as the viewer draws them, the codes of a line as its line drawing reads
// them, the anchors as label jumps find them, and the findings so far.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "codes/Codes.h"
#include "document/DocumentImage.h"
#include "platform/CodePage.h"
#include "tool/lint/Lint.h"

namespace selfshow::lint {

// One line of the text: its bytes up to the first CR or LF, where drawing stops.
std::vector<TextLine> SplitLines(const std::vector<uint8_t>& text);

// A code of a line and the screen column it stands in, from 0.
struct Code : LineCode {
    uint32_t Column;
};

// Reads a line as the viewer's line drawing does, from `from` on as if the
// line began there. With `limited`, reading stops once the screen's columns
// are used, where the viewer stops; otherwise the whole line is read.
std::vector<Code> ReadCodes(TextLine line, size_t from = 0, bool limited = false);

bool IsCommand(const Code& code, CommandId id);

// Whether drawing the line from `offset` on runs the command `command`.
bool RunsWhenDrawnFrom(TextLine line, size_t offset, uint8_t command);

// A line stays on the page when it is drawn with the top line anywhere from it
// up to a page's lines less one above it.
bool OnPage(size_t line, size_t top);

// A byte as a message names it: a printable one in quotes, the line end, else its value.
std::string Shown(uint8_t b);

struct Anchor {
    size_t Line;
    size_t Offset;
};

// The text as an image of the Large layout, for the viewer's own scans: from
// position 0, any length; a read behind it gives CR, so every scan ends.
struct ScanSegment {
    explicit ScanSegment(const std::vector<uint8_t>& text) : Bytes(text) {
        Doc.Segment = Bytes.data();
        Doc.Layout = DocumentLayout::Large;
        Doc.Extent = static_cast<uint32_t>(Bytes.size());
    }
    std::vector<uint8_t> Bytes;
    DocumentImage Doc{};
};

// The text being linted, read once for every pass.
struct LintedText {
    LintedText(const std::vector<uint8_t>& text, const CodePage& page, bool brightBackgrounds = false)
        : Text(text), Page(page), Lines(SplitLines(text)), Segment(text), Blinking(!brightBackgrounds) {}

    // The anchors of a label, found as label jumps find them (the viewer's
    // own scan), once per label however many jumps lead to it.
    const std::vector<Anchor>& AnchorsOf(uint8_t label);

    size_t LineStart(size_t l) const { return static_cast<size_t>(Lines[l].Bytes - Text.data()); }
    // The code page as the viewer's search knows it.
    uint8_t PageIndex() const { return static_cast<uint8_t>(CodePageIndex(Page.Number)); }
    // A command as a message names it: "~/X", "~/H...}" for one with its argument direct.
    std::string CodeText(const Code& code) const;

    // A finding at a byte of a line, both from 0.
    void Add(size_t line, size_t offset, Severity level, std::string message);

    const std::vector<uint8_t>& Text;
    const CodePage Page;
    std::vector<TextLine> Lines;
    ScanSegment Segment;
    bool Blinking;  // bit 7 of a colour blinks; else it gives the bright background
    std::vector<Finding> Findings;

private:
    std::array<std::vector<Anchor>, 256> Anchors;
    std::array<bool, 256> Scanned{};
};

}  // namespace selfshow::lint
