// The viewer's main operations on the model PC over bench/document.txt, a
// document that fills its segment: the first screen, a full redraw (what
// PgDn costs), a one-line scroll (Down), a search that crosses the whole text
// and a label jump. Each runs the core's own routines, the way the redraw
// cycle chains them after the key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/model/ModelPc.h"
#include "tool/DocumentFile.h"
#include "viewer/Routines.h"

namespace {

using namespace selfshow;

// The text position of the fixed image layout, where a 59 KB document fits.
constexpr uint16_t BenchTextStart = 0x1768;

struct BenchDocument {
    std::unique_ptr<uint8_t[]> Segment;
    DocumentImage Doc{};
    StoredSettings Settings{};
};

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

const BenchDocument& Document() {
    static const BenchDocument document = [] {
        BenchDocument d;
        std::vector<uint8_t> raw, text;
        std::string error;
        if (!ReadWholeFile(SELFSHOW_BENCH_DOCUMENT, raw, error) || !NormaliseLineEnds(raw, text, error)) Fail(error);
        d.Segment = std::make_unique<uint8_t[]>(SegmentSize);
        if (BenchTextStart + text.size() > SegmentSize) Fail("the document does not fit");
        std::memcpy(d.Segment.get() + BenchTextStart, text.data(), text.size());
        d.Doc.Segment = d.Segment.get();
        d.Doc.TextStart = BenchTextStart;
        d.Doc.DocumentLength = static_cast<uint16_t>(text.size());
        DeriveLineTable(d.Segment.get(), d.Doc);
        const ImageCheck check = ValidateImage(d.Doc);
        if (check.Fault != ImageFault::None) Fail(DescribeImageCheck(check));
        d.Settings.TextAttribute = DefaultTextAttribute;
        DefaultStatusLine(d.Settings.StatusLine);
        const char title[] = "benchmark document";
        CentreTitle(reinterpret_cast<const uint8_t*>(title), sizeof title - 1, d.Settings.HeaderLine);
        return d;
    }();
    return document;
}

// A viewer on a model that never ends a run for lack of keys or budget.
struct Bench {
    ModelPc Pc;
    Viewer View{};
    Bench() {
        Pc.WorkLimit = std::numeric_limits<uint32_t>::max();
        Pc.MaxTicks = std::numeric_limits<uint32_t>::max();
        const BenchDocument& d = Document();
        InitViewer(View, Pc, d.Doc, d.Settings);
    }
    // Screen requests count as work until the clock is read.
    void ResetWork() { Pc.ReadTickCount(); }
    void Redraw() {
        ClearTextArea(View);
        (void)DrawPage(View);
        UpdateStatusLine(View);
    }
};

void SetBytes(benchmark::State& state) {
    state.counters["doc_bytes"] = Document().Doc.DocumentLength;
    state.counters["lines"] = Document().Doc.RealLines();
}

// Start-up to the first full screen, up to where the viewer waits for a key.
void FirstScreen(benchmark::State& state) {
    for (auto _ : state) {
        Bench b;
        b.Pc.Run(b.View);
        benchmark::DoNotOptimize(b.Pc.CharAt(1, 0));
    }
    SetBytes(state);
}
BENCHMARK(FirstScreen);

void FullRedraw(benchmark::State& state) {
    Bench b;
    b.View.State.TopLine = 400;
    for (auto _ : state) {
        b.Redraw();
        b.ResetWork();
    }
    SetBytes(state);
}
BENCHMARK(FullRedraw);

void ScrollOneLine(benchmark::State& state) {
    Bench b;
    const int16_t lastTop = static_cast<int16_t>(Document().Doc.LineCount - 24);
    for (auto _ : state) {
        if (b.View.State.TopLine >= lastTop) b.View.State.TopLine = 0;
        (void)LineDown(b.View);
        UpdateStatusLine(b.View);
        b.ResetWork();
    }
    SetBytes(state);
}
BENCHMARK(ScrollOneLine);

// From the top to the only match, in the last line, then the page shown.
void SearchWholeText(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.View.State.TopLine = 0;
        b.View.State.ColumnOffset = 0;
        std::memcpy(b.View.State.SearchField.Text, "quetzal", 8);
        (void)DoSearch(b.View);
        b.Redraw();
        b.ResetWork();
    }
    if (b.View.State.TopLine != Document().Doc.LineCount - 2) state.SkipWithError("the search missed");
    SetBytes(state);
}
BENCHMARK(SearchWholeText);

// F9 from the top: the anchor ~#9 of the ninth section, then the page shown.
void LabelJump(benchmark::State& state) {
    Bench b;
    for (auto _ : state) {
        b.View.State.TopLine = 0;
        b.View.State.ColumnOffset = 0;
        (void)GotoLabel(b.View, '9');
        b.Redraw();
        b.ResetWork();
    }
    if (b.View.State.TopLine == 0) state.SkipWithError("the jump found no anchor");
    SetBytes(state);
}
BENCHMARK(LabelJump);

}  // namespace

BENCHMARK_MAIN();
