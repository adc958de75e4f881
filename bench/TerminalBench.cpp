// What the terminal back end's painter sends for the model's screen after
// the viewer's operations over the benchmark document: a full repaint (a
// terminal that knows nothing), a one-line scroll (Down) and a status
// refresh (Down on the last page, where only the status line is drawn
// again). The byte counts are the figures; the times are the painter's.
#include <benchmark/benchmark.h>

#include "bench/BenchDocument.h"
#include "backends/terminal/Painter.h"
#include "bars/Bars.h"

namespace {

using namespace selfshow;
using namespace selfshow::bench;
using terminal::Painter;

void CountBytes(void* context, const uint8_t*, size_t length) { *static_cast<size_t*>(context) += length; }

void CopyScreen(const ModelPc& pc, CellScreen& screen) { screen = pc.Screen; }

struct PaintBench {
    Bench Viewer;
    CellScreen Before{}, After{};
    size_t Bytes = 0;
    Painter Paint;
    PaintBench() { Paint.Start(terminal::ColourMode::Palette256, true, Cp437, terminal::ByteSink{&Bytes, CountBytes}); }
    // The screen before and after one operation of the viewer.
    template <typename Operation>
    void Record(int16_t topLine, Operation&& operation) {
        Viewer.View.State.TopLine = topLine;
        Viewer.Redraw();
        CopyScreen(Viewer.Pc, Before);
        operation(Viewer);
        Viewer.ResetWork();
        CopyScreen(Viewer.Pc, After);
    }
    // Paints Before untimed, then the step to After; returns the bytes of the step.
    size_t PaintStep(benchmark::State& state, bool scrolled) {
        state.PauseTiming();
        Paint.Invalidate();
        Paint.Paint(Before);
        Paint.Flush();
        Bytes = 0;
        state.ResumeTiming();
        if (scrolled) Paint.Scroll(TextArea, 1);
        Paint.Paint(After);
        Paint.Flush();
        return Bytes;
    }
};

void TerminalFullRepaint(benchmark::State& state) {
    PaintBench b;
    b.Record(400, [](Bench&) {});
    size_t bytes = 0;
    for (auto _ : state) {
        b.Bytes = 0;
        b.Paint.Invalidate();
        b.Paint.Paint(b.After);
        b.Paint.Flush();
        bytes = b.Bytes;
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TerminalFullRepaint);

void TerminalScrollOneLine(benchmark::State& state) {
    PaintBench b;
    b.Record(400, [](Bench& v) {
        (void)LineDown(v.View);
        UpdateStatusLine(v.View);
    });
    size_t bytes = 0;
    for (auto _ : state) bytes = b.PaintStep(state, true);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TerminalScrollOneLine);

void TerminalStatusRefresh(benchmark::State& state) {
    PaintBench b;
    const int16_t lastTop = static_cast<int16_t>(Document().Doc.LineCount - 24);
    // Down on the last page moves nothing; a column change shows in the status digits.
    b.Record(lastTop, [](Bench& v) {
        v.View.State.ColumnOffset = 20;
        UpdateStatusLine(v.View);
    });
    size_t bytes = 0;
    for (auto _ : state) bytes = b.PaintStep(state, false);
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(TerminalStatusRefresh);

}  // namespace
