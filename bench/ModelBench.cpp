// The viewer's main operations on the model PC over bench/document.txt, a
// document that fills its segment: the first screen, a full redraw (what
// PgDn costs), a one-line scroll (Down), a search that crosses the whole text
// and a label jump. Each runs the core's own routines, the way the redraw
// cycle chains them after the key.
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/BenchDocument.h"

namespace {

using namespace selfshow;
using namespace selfshow::bench;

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
    if (b.View.State.TopLine != static_cast<int32_t>(Document().Doc.LineCount) - 2) state.SkipWithError("the search missed");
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
