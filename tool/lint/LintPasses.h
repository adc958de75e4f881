#pragma once
// The passes of the linter over a LintedText, each adding its findings:
// the codes of every line, the cycles a command keeps the viewer in, where
// a moving command comes on screen, the commands only a sideways cut reads,
// the glyphs of another code page, and the F keys.
#include <cstdint>
#include <map>
#include <vector>

#include "tool/lint/LintedText.h"

namespace selfshow::lint {

// The codes of line l as read from its start (ReadCodes): what each does
// wrong, and text that runs past the screen's edge.
void LintCodes(LintedText& text, size_t l, const std::vector<Code>& codes);

// The cycles: commands whose line the next redraw draws again, over and over.
class CycleLint {
public:
    explicit CycleLint(LintedText& text) : Text(text) {}
    void Line(size_t l, const std::vector<Code>& codes);

private:
    // The first and last lines that hold a search text: the page is one run
    // of lines, so a jump leaves it when either lies outside.
    struct Matches {
        bool Any = false;
        size_t First = 0, Last = 0;
    };
    void Command(size_t l, const Code& code);
    void LabelJump(size_t l, const Code& code);
    void StringJump(size_t l, const Code& code);
    // Found once per text, however many jumps search for it.
    const Matches& LinesHolding(const std::vector<uint8_t>& capitals);
    // Whether line m holds the capitals, matched as the viewer's search matches.
    bool Holds(size_t m, const std::vector<uint8_t>& capitals) const;

    LintedText& Text;
    std::map<std::vector<uint8_t>, Matches> Searched;
};

// Where each command of line l that moves the view comes on screen, and what
// it does then.
void ReportReach(LintedText& text, size_t l, const std::vector<Code>& codes);

// The offsets the view can stand at, and the commands drawing every line from
// them reads.
class ViewCutLint {
public:
    explicit ViewCutLint(LintedText& text) : Text(text) {}
    // Every offset the view can stand at, in order (ViewCuts).
    const std::vector<uint16_t>& Cuts();
    // The commands drawing reads from every cut, each once, with the first
    // cut that reads it (ReachableCommands).
    std::vector<CutCommand> Reachable();
    // The commands that only a sideways cut makes one, each an error.
    void Report();

private:
    LintedText& Text;
    bool CutsKnown = false;
    std::vector<uint16_t> CutList;
};

// Bytes that show another glyph than the author meant, in a code page other than 437.
void LintGlyphs(LintedText& text);

// Which F keys lead to anchors: a note on line 1.
void ReportFunctionKeys(LintedText& text);

}  // namespace selfshow::lint
