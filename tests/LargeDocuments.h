#pragma once
// Documents past one segment for the tests of every target: numbered lines,
// one of which ("QUETZAL crosses") starts three bytes before a 64 KB
// boundary of the text, so that a search for it matches across the boundary;
// each size made once for the whole test binary. And the steps every target
// is checked at against the model: Home, End, a line-number jump, a search.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"
#include "tool/sources/ImageBuilding.h"
#include "viewer/Viewer.h"

namespace selfshow::testing {

struct LargeDocument {
    std::vector<uint8_t> Text;  // CR LF line ends
    LoadedDocument Loaded;      // the image the tool makes of it
    uint32_t QuetzalLine = 0;   // counted from 0
};

// lines numbered lines, "line N", the one at boundary - 3 excepted.
const LargeDocument& NumberedDocument(uint32_t lines, uint32_t boundary);

// The document sizes that cross each boundary, with a 64 KB boundary of the
// text for the search and a line number for the jump.
struct LargeSize {
    const char* Name;
    uint32_t Lines;
    uint32_t Boundary;
    uint32_t JumpTo;  // counted from 1
};
extern const LargeSize PastTheSegment, PastTheLineNumbers, TheMostLines;

// One step of the check: the keys that take the model there from the
// previous step, and the same keys as a terminal sends them.
struct BoundaryStep {
    const char* Name;
    std::string Keys;
    std::string TerminalBytes;
};
// End, Home, N to size.JumpTo, F for QUETZAL, in this order.
std::vector<BoundaryStep> BoundarySteps(const LargeSize& size);

struct ModelRun {
    ModelPc Pc;
    Viewer View{};
    RunEnd End = RunEnd::Idle;
    std::string Trimmed(int row) const;
    std::string RowFigure() const { return Pc.RowText(24).substr(60, 11); }
};

// The viewer on the model with the document's image (not copied) and the keys.
std::unique_ptr<ModelRun> RunOn(const LoadedDocument& loaded, const std::string& keys);

}  // namespace selfshow::testing
