// The reach pass: where a command that moves the view comes on screen. The
// keys' landings are the viewer's own (viewer/Viewport.cpp), run on a
// viewer that knows only the document's length.
#include <algorithm>

#include "bars/Bars.h"
#include "tool/lint/LintPasses.h"
#include "viewer/Viewer.h"

namespace selfshow::lint {

namespace {

// Lines counted from 0 as a reader counts them: "3", "1 to 17", "1 to 4, 9";
// with `span`, the two values are the ends of one range.
std::string LineRanges(const std::vector<long>& lines, bool span = false) {
    std::vector<std::pair<long, long>> runs;
    if (span) runs.emplace_back(lines[0], lines[1]);
    for (long line : span ? std::vector<long>{} : lines) {
        if (!runs.empty() && runs.back().second + 1 == line) runs.back().second = line;
        else runs.emplace_back(line, line);
    }
    std::string text;
    for (const auto& [from, to] : runs) {
        text += (text.empty() ? "" : ", ") + std::to_string(from + 1);
        if (to != from) text += " to " + std::to_string(to + 1);
    }
    return text;
}

// The top line a move of the viewer's leaves the view at, from a given top
// line; none where the move stays put without drawing (PgUp on the first page).
class PageMoves {
public:
    explicit PageMoves(size_t lines) { View.Doc.LineCount = static_cast<uint32_t>(lines + 1); }  // and the end's entry

    bool Lands(ReEntry (*move)(Viewer&), long from, long& top) {
        View.State.TopLine = static_cast<int32_t>(from);
        View.State.ColumnOffset = 0;
        if (move(View) == ReEntry::MainLoop) return false;
        top = View.State.TopLine;
        return true;
    }

    // Down and Up move the top by one line where the view's bounds keep it,
    // and draw only the one row that comes in.
    bool Steps(long from, long by) {
        View.State.TopLine = static_cast<int32_t>(from + by);
        ClampTopLine(View);
        return View.State.TopLine == from + by;
    }

private:
    Viewer View{};
};

// Where a command that moves the view comes on screen, and what it does
// then: every view that draws its line runs it again, so the pages around
// it behave unlike the others. Views that show the line are the pages
// starting up to a page's lines less one above it; these keys lead there
// (from a page that does not show it yet): PgDn, PgUp, Down and Up
// (which draw one new row), End, the start and Home, and the F keys whose
// anchors' pages show it from the anchor's column on.
void ReportReachOf(LintedText& text, size_t l, const Code& code) {
    const std::string line = std::to_string(l + 1);
    std::string then;
    switch (code.Command->Id) {
    case CommandId::Run: then = "it runs its command and the view goes back to line 1"; break;
    case CommandId::GotoTop: then = "the view goes back to line 1 at once"; break;
    case CommandId::TopAfterPass: then = "once the page is drawn, the view goes back to line 1"; break;
    case CommandId::ScrollBack:
        then = "the view moves back a line at a time until the page ends above line " + line;
        break;
    case CommandId::ScrollForward:
        then = "the view moves on a line at a time until the page starts below line " + line;
        break;
    default: return;
    }
    if (!RunsWhenDrawnFrom(text.Lines[l], 0, code.Byte)) return;
    PageMoves moves(text.Lines.size());
    const long at = static_cast<long>(l);
    long lastTop = 0;  // the top line of the last page, where End goes
    (void)moves.Lands(GotoEnd, 0, lastTop);
    const long first = std::max(0L, at - (PageLines - 1)), last = std::min(at, lastTop);
    const auto shows = [&](long top) { return top >= first && top <= last; };
    std::vector<long> down, up, lineDown, lineUp;
    for (long top = 0; top <= lastTop; ++top) {
        if (shows(top)) continue;
        long landing = 0;
        if (moves.Lands(PageDown, top, landing) && shows(landing)) down.push_back(top);
        if (moves.Lands(PageUp, top, landing) && shows(landing)) up.push_back(top);
        if (moves.Steps(top, 1) && top + PageLines == at) lineDown.push_back(top);
        if (moves.Steps(top, -1) && top - 1 == at) lineUp.push_back(top);
    }
    std::vector<std::string> keys;
    if (shows(0)) keys.push_back("at the start and after Home");
    const auto add = [&](const char* key, const std::vector<long>& tops) {
        if (!tops.empty()) keys.push_back(std::string(key) + " from line " + LineRanges(tops));
    };
    add("PgDn", down);
    add("PgUp", up);
    add("Down", lineDown);
    add("Up", lineUp);
    if (shows(lastTop) && lastTop > 0) keys.push_back("End");
    for (int key = 1; key <= 10; ++key) {
        std::vector<long> targets;
        for (const Anchor& a : text.AnchorsOf(static_cast<uint8_t>('0' + key % 10)))
            if (OnPage(l, a.Line) && RunsWhenDrawnFrom(text.Lines[l], a.Offset, code.Byte))
                targets.push_back(static_cast<long>(a.Line));
        if (!targets.empty()) keys.push_back("F" + std::to_string(key) + " to line " + LineRanges(targets));
    }
    keys.push_back("N to one of those lines");
    std::string list;
    for (size_t i = 0; i < keys.size(); ++i) list += (i ? (i + 1 == keys.size() ? " or " : ", ") : "") + keys[i];
    text.Add(l, code.Offset, Severity::Info,
             text.CodeText(code) + " is on screen whenever the page starts at line " + LineRanges({first, last}, true) +
                 ": " + list + "; each time, " + then + ".");
}

}  // namespace

void ReportReach(LintedText& text, size_t l, const std::vector<Code>& codes) {
    for (const Code& code : codes)
        if (code.Kind == CodeKind::Command && code.Command) ReportReachOf(text, l, code);
}

}  // namespace selfshow::lint
