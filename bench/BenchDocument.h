#pragma once
// The benchmark document in a segment of its own, and a viewer on the model
// PC that never ends a run for lack of keys or budget.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "backends/model/ModelPc.h"
#include "bars/Bars.h"
#include "input/Input.h"
#include "locate/Locate.h"
#include "render/Render.h"
#include "tool/files/WholeInput.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/TextReading.h"
#include "viewer/Viewer.h"

namespace selfshow::bench {

// The text position of the fixed image layout, where a 59 KB document fits.
constexpr uint16_t BenchTextStart = 0x1768;

struct BenchDocument {
    std::unique_ptr<uint8_t[]> Segment;
    DocumentImage Doc{};
    StoredSettings Settings{};
};

[[noreturn]] inline void Fail(const std::string& why) {
    std::fprintf(stderr, "bench: %s\n", why.c_str());
    std::exit(1);
}

inline const BenchDocument& Document() {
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

}  // namespace selfshow::bench
