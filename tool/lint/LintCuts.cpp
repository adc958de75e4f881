// The sideways cuts pass: the offsets Right, Left and label jumps can start
// every line at, and the commands a line drawn from one of them reads.
#include <algorithm>

#include "locate/Locate.h"
#include "tool/lint/LintPasses.h"
#include "tool/sources/Encoding.h"
#include "viewer/Viewer.h"

namespace selfshow::lint {

namespace {

// A command with its argument as the viewer takes it, its control bytes as ^X, cut short where long.
std::string CommandWithArgument(const LintedText& linted, const TextLine& line, const LineCode& code) {
    std::string text = linted.CodeText(Code{code, 0});
    if (!code.HasArgument) return text;
    if (code.Command->Argument == ArgumentKind::Direct) text.resize(text.size() - 4);
    else text += "{";
    constexpr size_t Shown = 40;
    for (size_t i = 0; i < code.ArgumentLength && i < Shown; ++i) {
        const uint8_t b = line.At(code.ArgumentStart + i);
        if (b < 0x20 || b == 0x7F) text += "^" + std::string(1, static_cast<char>(b ^ 0x40));
        else text += CodePageToUtf8(linted.Page, &b, 1);
    }
    if (code.ArgumentLength > Shown) text += "...";
    return text + (code.Closed ? "}" : "");
}

}  // namespace

// Every offset the view can stand at, found as the viewer moves: Right
// and Left by its own steps, label jumps by its own anchor scan.
const std::vector<uint16_t>& ViewCutLint::Cuts() {
    if (CutsKnown) return CutList;
    CutsKnown = true;
    // Bytes, not bits, and the list kept as cuts are reached: this runs
    // for every check, and a walk over all 65,536 offsets cost more than
    // the few cuts a document has.
    std::vector<uint8_t> seen(size_t{1} << 16);
    std::vector<int16_t> waiting;
    const auto reach = [&](int16_t cut) {
        if (seen[static_cast<uint16_t>(cut)]) return;
        seen[static_cast<uint16_t>(cut)] = 1;
        waiting.push_back(cut);
        CutList.push_back(static_cast<uint16_t>(cut));
    };
    reach(0);
    for (uint8_t label = '0'; label <= '9'; ++label)
        for (const Anchor& a : Text.AnchorsOf(label)) reach(static_cast<int16_t>(a.Offset));
    while (!waiting.empty()) {
        const int16_t cut = waiting.back();
        waiting.pop_back();
        Viewer view{};
        view.State.ColumnOffset = cut;
        (void)ScrollRight(view);
        reach(view.State.ColumnOffset);
        view.State.ColumnOffset = cut;
        (void)ScrollLeft(view);
        reach(view.State.ColumnOffset);
        // A jump scans the top line from one byte behind the view's
        // column, which may start inside a code; any line may be the top.
        const size_t first = size_t{static_cast<uint16_t>(cut)} + 1;
        for (size_t l = 0; l < Text.Lines.size(); ++l) {
            const size_t start = Text.LineStart(l);
            if (Text.Lines[l].Length <= first) continue;
            for (uint8_t label = '0'; label <= '9'; ++label) {
                uint32_t after = 0;
                if (ScanLineForLabel(Text.Segment.Doc, label, static_cast<uint32_t>(start + first), after))
                    reach(static_cast<int16_t>(size_t{after} - 3 - start));
            }
        }
    }
    std::sort(CutList.begin(), CutList.end());
    return CutList;
}

// The commands drawing reads from every cut, each once, with the first
// cut that reads it.
std::vector<CutCommand> ViewCutLint::Reachable() {
    std::vector<CutCommand> found;
    const std::vector<uint16_t>& cuts = Cuts();
    for (size_t l = 0; l < Text.Lines.size(); ++l) {
        std::vector<size_t> fromStart;
        for (const Code& code : ReadCodes(Text.Lines[l]))
            if (code.Kind == CodeKind::Command && code.Command) fromStart.push_back(code.Offset);
        const size_t begin = found.size();
        for (uint16_t cut : cuts) {
            if (cut >= Text.Lines[l].Length) break;
            for (const Code& code : ReadCodes(Text.Lines[l], cut, true)) {
                if (code.Kind != CodeKind::Command || !code.Command) continue;
                const auto same = [&](const CutCommand& c) { return c.Code.Offset == code.Offset; };
                if (std::any_of(found.begin() + static_cast<long>(begin), found.end(), same)) continue;
                const bool alive = std::find(fromStart.begin(), fromStart.end(), code.Offset) == fromStart.end();
                found.push_back(CutCommand{static_cast<uint32_t>(l + 1), cut, alive, code});
            }
        }
        std::sort(found.begin() + static_cast<long>(begin), found.end(),
                  [](const CutCommand& a, const CutCommand& b) { return a.Code.Offset < b.Code.Offset; });
    }
    return found;
}

// A command that only a sideways cut makes one: the reader scrolled to
// see the rest of a line, and the line drawn from there runs what its
// author wrote as Text.
void ViewCutLint::Report() {
    for (const CutCommand& c : Reachable()) {
        if (!c.Alive) continue;
        Text.Add(c.Line - 1, c.Code.Offset, Severity::Error,
            CommandWithArgument(Text, Text.Lines[c.Line - 1], c.Code) + " is a command only when the view starts this line at byte " +
                std::to_string(c.Cut + 1) +
                " (Right and Left move it by 20 bytes, a label jump to an anchor's byte): read from the line's "
                "start its tilde belongs to the code in front, and drawn from there it runs unseen.");
    }
}

}  // namespace selfshow::lint
