// The cycles pass: commands that keep the viewer redrawing the page.
#include <algorithm>

#include "bars/Bars.h"
#include "locate/Locate.h"
#include "tool/lint/LintPasses.h"

namespace selfshow::lint {

// Finds commands whose line the next redraw would draw again, so that the viewer goes round in a
// cycle. Scrolls and moves to the top are judged from the line's number alone, label and text
// jumps by where they can land: a jump is reported when no landing takes its own line off the
// page. Text searches walk the whole document, so their results are kept in Searched and shared by
// the lines passed to the same object.
void CycleLint::Line(size_t l, const std::vector<Code>& codes) {
    for (const Code& code : codes)
        if (code.Kind == CodeKind::Command && code.Command) Command(l, code);
}

void CycleLint::Command(size_t l, const Code& code) {
    const size_t count = Text.Lines.size();
    const CommandId id = code.Command->Id;
    const std::string name = Text.CodeText(code);
    // With 100 lines and a page of, say, 24, l = 76 is reported (76 + 24 >= 100) and l = 75 is
    // not.
    if (id == CommandId::ScrollForward && l + PageLines >= count) {
        Text.Add(l, code.Offset, Severity::Error,
            name + " on one of the last " + std::to_string(PageLines) +
                " lines cannot move the view on and redraws the page until the viewer breaks the cycle.");
    } else if (id == CommandId::ScrollBack && l < PageLines) {
        Text.Add(l, code.Offset, Severity::Error,
            name + " on one of the first " + std::to_string(PageLines) +
                " lines cannot move the view back and redraws the page until the viewer breaks the cycle.");
    } else if ((id == CommandId::GotoTop || id == CommandId::TopAfterPass || id == CommandId::Run) && l < PageLines) {
        Text.Add(l, code.Offset, Severity::Error,
            name + " on one of the first " + std::to_string(PageLines) +
                " lines sends the view to the top, where it runs again until the viewer breaks the cycle.");
    } else if (id == CommandId::JumpToLabel) {
        LabelJump(l, code);
    } else if (id == CommandId::JumpToText && code.ArgumentLength > 0) {
        // An empty argument must not get here: no line would hold it, and StringJump would report
        // it as a cycle.
        StringJump(l, code);
    }
}

void CycleLint::LabelJump(size_t l, const Code& code) {
    const std::vector<Anchor>& anchors = Text.AnchorsOf(code.Byte);
    const std::string name = Text.CodeText(code);
    if (anchors.empty()) {
        Text.Add(l, code.Offset, Severity::Error,
            name + " jumps to label " + static_cast<char>(code.Byte) +
                ", which has no anchor, so the page is redrawn and the jump tried until the viewer breaks the cycle.");
        // front() and back() below need at least one anchor.
        return;
    }
    // The anchors come in line order: when the first and last are on the
    // page, all are, and only then is each one's line read.
    const bool endless = OnPage(l, anchors.front().Line) && OnPage(l, anchors.back().Line) &&
                         std::all_of(anchors.begin(), anchors.end(), [&](const Anchor& a) {
                             // The command's byte is also its label. The line is read from the
                             // anchor's offset, so a single anchor from which the command is no
                             // longer read keeps the jump from being reported.
                             return RunsWhenDrawnFrom(Text.Lines[l], a.Offset, code.Byte);
                         });
    if (endless)
        Text.Add(l, code.Offset, Severity::Error,
            name + " jumps only to anchors that leave this line on the page, so it jumps again until the viewer breaks the cycle.");
}

void CycleLint::StringJump(size_t l, const Code& code) {
    std::vector<uint8_t> capitals;
    const size_t length = std::min(code.ArgumentLength, size_t{code.Command->Keeps});
    for (size_t i = 0; i < length; ++i) capitals.push_back(CapitalIn(Text.PageIndex(), Text.Lines[l].Bytes[code.ArgumentStart + i]));
    const Matches& found = LinesHolding(capitals);
    // A text that no line holds has Any false and so never leaves: it is reported too.
    const bool leaves = found.Any && (!OnPage(l, found.First) || !OnPage(l, found.Last));
    if (!leaves)
        Text.Add(l, code.Offset, Severity::Error,
            "every line that " + Text.CodeText(code) +
                " finds leaves this line on the page, so it searches again until the viewer breaks the cycle.");
}

// The key is the capitals, so searches that differ only in case share one entry. The reference
// returned stays valid when later searches add to the map.
const CycleLint::Matches& CycleLint::LinesHolding(const std::vector<uint8_t>& capitals) {
    const auto known = Searched.find(capitals);
    if (known != Searched.end()) return known->second;
    Matches found;
    for (size_t m = 0; m < Text.Lines.size(); ++m) {
        if (!Holds(m, capitals)) continue;
        if (!found.Any) found.First = m;
        found.Any = true;
        found.Last = m;
    }
    return Searched.emplace(capitals, found).first->second;
}

bool CycleLint::Holds(size_t m, const std::vector<uint8_t>& capitals) const {
    const size_t start = Text.LineStart(m);
    if (capitals.empty()) return false;
    return LineHoldsText(Text.Segment.Doc, static_cast<uint32_t>(start), capitals.data(),
                         static_cast<uint16_t>(capitals.size()), Text.PageIndex());
}


}  // namespace selfshow::lint
