// Sideways cuts against any plain, Markdown or ANSI art source: the viewer
// itself finds the columns a view can stand at (its Right, Left and label
// jump), and draws every line of the document from each of them; what each
// drawing does must be what the commands check lists for that line and cut
// say it does, and check's list must be exactly the commands those cuts read.
// Byte 0 picks the source's format, the rest is the source.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/model/ModelPc.h"
#include "locate/Locate.h"
#include "render/Render.h"
#include "tool/lint/DocumentCheck.h"
#include "viewer/Viewer.h"

namespace {

using namespace selfshow;

// Inputs whose drawings would take too long are left to smaller ones.
constexpr size_t MostDrawings = 20000;

void Require(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "cuts: %s %s\n", what, detail.c_str());
    std::abort();
}

constexpr SourceFormat Formats[] = {SourceFormat::Text, SourceFormat::Markdown, SourceFormat::Ansi};

uint16_t LongestLine(const DocumentImage& doc) {
    uint16_t longest = 0;
    for (uint16_t line = 0; line < doc.RealLines(); ++line) {
        uint16_t length = 0;
        while (doc.Byte(static_cast<uint16_t>(doc.LineStart(line) + length)) != CR) ++length;
        longest = std::max(longest, length);
    }
    return longest;
}

// The offsets the view reaches, each found by the viewer's own handlers: from
// every offset, Right, Left, and each label jump with any line at the top.
// Every offset past the longest line scans the same, so one stands for all.
std::set<uint16_t> CutsTheViewerMakes(const DocumentImage& doc, const StoredSettings& settings, ModelPc& pc) {
    const uint16_t longest = LongestLine(doc);
    std::set<uint16_t> seen{0};
    std::vector<int16_t> waiting{0};
    const auto reach = [&](int16_t cut) {
        if (seen.insert(static_cast<uint16_t>(cut)).second) waiting.push_back(cut);
    };
    std::set<uint16_t> scanned;
    Viewer view{};
    InitViewer(view, pc, doc, settings);
    while (!waiting.empty()) {
        const int16_t cut = waiting.back();
        waiting.pop_back();
        view.State.ColumnOffset = cut;
        (void)ScrollRight(view);
        reach(view.State.ColumnOffset);
        view.State.ColumnOffset = cut;
        (void)ScrollLeft(view);
        reach(view.State.ColumnOffset);
        const uint16_t scan = std::min(static_cast<uint16_t>(cut), longest);
        if (!scanned.insert(scan).second) continue;
        for (uint16_t top = 0; top < doc.RealLines(); ++top)
            for (uint8_t label = '0'; label <= '9'; ++label) {
                view.State.TopLine = static_cast<int16_t>(top);
                view.State.ColumnOffset = static_cast<int16_t>(scan);
                (void)GotoLabel(view, label);
                if (view.State.TopLine != top || view.State.ColumnOffset != static_cast<int16_t>(scan))
                    reach(view.State.ColumnOffset);
            }
    }
    return seen;
}

// What drawing a line does, in the state a fresh pass starts in.
struct Drawing {
    ReEntry Left = ReEntry::Proceed;
    size_t Runs = 0;
    bool Title = false, KeySummary = false;
    uint8_t Quit = 0, Hidden = 0, Scroll = 0, Label = 0, Restricted = 0;
    bool operator==(const Drawing&) const = default;
};

std::string Describe(const Drawing& d) {
    return "re-entry " + std::to_string(static_cast<int>(d.Left)) + ", runs " + std::to_string(d.Runs) + ", title " +
           std::to_string(d.Title) + ", keys " + std::to_string(d.KeySummary) + ", quit " + std::to_string(d.Quit) +
           ", hidden " + std::to_string(d.Hidden) + ", scroll " + std::to_string(d.Scroll) + ", label " +
           std::to_string(d.Label) + ", restricted " + std::to_string(d.Restricted);
}

// What the listed codes say the drawing does: each command acts in turn, up
// to the first that ends the pass. A pause gets a key other than Esc.
Drawing Expected(const std::vector<LineCode>& codes) {
    Drawing d;
    for (const LineCode& code : codes) {
        if (code.Kind != CodeKind::Command || !code.Command) continue;
        switch (code.Command->Id) {
        case CommandId::ScrollBack: d.Left = ReEntry::ScrollBackThenRedraw; return d;
        case CommandId::ScrollForward: d.Left = ReEntry::ScrollForwardThenRedraw; return d;
        case CommandId::GotoTop: d.Left = ReEntry::GotoTop; return d;
        case CommandId::Run:
            d.Runs = code.HasArgument ? 1 : 0;
            d.Left = ReEntry::GotoTop;
            return d;
        case CommandId::JumpToText: d.Left = ReEntry::DoSearch; return d;
        case CommandId::ScrollOnTimer: d.Scroll = ScrollForward; break;
        case CommandId::ScrollBackOnTimer: d.Scroll = ScrollBackward; break;
        case CommandId::TopAfterPass: d.Scroll = ScrollToTop; break;
        case CommandId::Quit: d.Quit = 0xFF; break;
        case CommandId::HideText: d.Hidden = 0xFF; break;
        case CommandId::ShowText: d.Hidden = 0; break;
        case CommandId::Pause: break;
        case CommandId::Title: d.Title = true; break;
        case CommandId::KeySummary: d.KeySummary = true; break;
        case CommandId::RestrictKeys: d.Restricted = 1; break;
        case CommandId::ReleaseKeys: d.Restricted = 0; break;
        case CommandId::JumpToLabel: d.Label = code.Byte; break;
        }
    }
    return d;
}

constexpr uint8_t Untouched = 0xFE;

Drawing Drawn(const LoadedDocument& loaded, uint16_t line, uint16_t cut, size_t pauses) {
    ModelPc pc;
    pc.SetEnvironment({"COMSPEC=C:\\COMMAND.COM"});
    pc.Keys.assign(pauses + 2, ScriptKey{1, Key{0x1E, 'a'}});  // none due before it is waited for
    Viewer view{};
    InitViewer(view, pc, loaded.Doc, loaded.Settings);
    ViewerState& s = view.State;
    s.ColumnOffset = static_cast<int16_t>(cut);
    s.DrawRow = FirstTextRow;
    std::memset(s.HeaderLine, Untouched, HeaderLineSize);
    std::memset(s.StatusLine, Untouched, KeySummaryCells);
    Drawing d;
    d.Left = DrawDocumentLine(view, static_cast<int16_t>(line));
    d.Runs = pc.Runs.size();
    d.Title = s.HeaderLine[0] != Untouched;
    d.KeySummary = s.StatusLine[0] != Untouched;
    d.Quit = s.QuitRequest;
    d.Hidden = s.HideText;
    d.Scroll = s.ScrollRequest;
    d.Label = s.PendingLabel;
    d.Restricted = s.KeysRestricted;
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    BuildSettings settings;
    settings.Reading.From = Formats[data[0] % 3];
    const CheckedDocument checked = CheckDocument(std::vector<uint8_t>(data + 1, data + size), settings);
    if (!checked.Made) return 0;
    const LoadedDocument& loaded = checked.Loaded;
    const std::vector<uint8_t> text = StoredText(loaded);

    ModelPc scanner;
    const std::set<uint16_t> viewerCuts = CutsTheViewerMakes(loaded.Doc, loaded.Settings, scanner);
    const std::vector<uint16_t> listed = ViewCuts(text);
    Require(std::set<uint16_t>(listed.begin(), listed.end()) == viewerCuts, "check's cuts are not the viewer's");

    const std::vector<CutCommand> reachable = ReachableCommands(text);
    std::set<std::pair<uint32_t, size_t>> listedCommands, readCommands;
    for (const CutCommand& c : reachable) listedCommands.insert({c.Line, c.Code.Offset});
    size_t drawings = 0;
    for (uint16_t line = 0; line < loaded.Doc.RealLines(); ++line)
        for (uint16_t cut : listed) {
            const std::vector<LineCode> codes = CodesDrawnFrom(text, line, cut);
            if (codes.empty()) break;
            size_t pauses = 0;
            for (const LineCode& code : codes) {
                if (code.Kind != CodeKind::Command || !code.Command) continue;
                readCommands.insert({line + 1u, code.Offset});
                pauses += code.Command->Id == CommandId::Pause;
            }
            if (++drawings > MostDrawings) continue;
            const Drawing want = Expected(codes), got = Drawn(loaded, line, cut, pauses);
            Require(got == want, "a drawing does not do what check's list says:",
                    "line " + std::to_string(line + 1) + " from byte " + std::to_string(cut + 1) + ": drawn " +
                        Describe(got) + "; listed " + Describe(want));
        }
    Require(readCommands == listedCommands, "check lists other commands than the cuts read");

    // Each command that only a cut reads is an error of check's, at its place.
    std::set<std::pair<uint32_t, uint32_t>> alive, reported;
    for (const CutCommand& c : reachable)
        if (c.Alive) alive.insert({c.Line, static_cast<uint32_t>(c.Code.Offset + 1)});
    for (const Finding& f : LintText(text, loaded.Page))
        if (f.Level == Severity::Error && f.Message.find(" is a command only when the view starts") != std::string::npos)
            reported.insert({f.Line, f.Column});
    Require(alive == reported, "check's errors are not the commands only a cut reads");
    return 0;
}
