/*
 * Makes the large numbered texts, their images and the model runs that the large-document tests
 * compare against. NumberedDocument builds a text once for each pair of line count and boundary
 * and keeps it in a static map, so the reference it returns stays valid for later tests.
 * BoundarySteps gives the keys to press in order, and RunOn plays such keys to a fresh viewer on
 * that image.
 */
#include "tests/LargeDocuments.h"

#include <gtest/gtest.h>

#include <map>

#include "backends/model/KeyScript.h"
#include "tests/TestFiles.h"

namespace selfshow::testing {

const LargeSize PastTheSegment{"PastTheSegment", 7000, 0x10000, 5000};
// 65,537 is index 65,536, the first line index that does not fit 16 bits.
const LargeSize PastTheLineNumbers{"PastTheLineNumbers", 70000, 0xA0000, 65537};
const LargeSize TheMostLines{"TheMostLines", MostLines, 0x2000000, MostLines};

const LargeDocument& NumberedDocument(uint32_t lines, uint32_t boundary) {
    static std::map<uint64_t, std::unique_ptr<LargeDocument>> made;
    std::unique_ptr<LargeDocument>& slot = made[uint64_t{lines} << 32 | boundary];
    if (slot) return *slot;
    slot = std::make_unique<LargeDocument>();
    std::vector<uint8_t>& text = slot->Text;
    text.reserve(size_t{lines} * 14);
    bool placed = false;
    for (uint32_t i = 0; i < lines; ++i) {
        std::string line = "line " + std::to_string(i);
        // Numbered lines take at most 14 bytes with CR LF, so 37 leaves room for a filler of 18 to
        // 31 dashes. At boundary 65,536 the text reaches 65,506 bytes, 25 dashes and CR LF follow,
        // and the next line starts at 65,533.
        if (!placed && text.size() + 37 > boundary) {
            // A filler that leaves the next line starting three bytes before the boundary.
            line = std::string(boundary - 5 - text.size(), '-');
            placed = true;
            slot->QuetzalLine = i + 1;
        } else if (placed && i == slot->QuetzalLine) {
            line = "QUETZAL crosses";
        }
        text.insert(text.end(), line.begin(), line.end());
        text.push_back(CR);
        text.push_back(LF);
    }
    std::string error;
    EXPECT_TRUE(ImageFromCodePageText(text, BuildSettings{}, slot->Loaded, error)) << error;
    EXPECT_EQ(slot->Loaded.Doc.LineStart(slot->QuetzalLine), boundary - 3);
    return *slot;
}

std::vector<BoundaryStep> BoundarySteps(const LargeSize& size) {
    const std::string number = std::to_string(size.JumpTo);
    return {
        {"End", "End", "\x1b[F"},
        {"Home", "Home", "\x1b[H"},
        {"line-number jump", "\"n\" \"" + number + "\" Enter", "n" + number + "\r"},
        {"search across 64 KB", "\"f\" \"quetzal\" Enter", "fquetzal\r"},
    };
}

std::string ModelRun::Trimmed(int row) const { return WithoutTrailingBlanks(Pc.RowText(row)); }

std::unique_ptr<ModelRun> RunOn(const LoadedDocument& loaded, const std::string& keys) {
    auto run = std::make_unique<ModelRun>();
    std::string error;
    EXPECT_TRUE(ParseKeyScript(keys, run->Pc.Keys, error)) << error;
    InitViewer(run->View, run->Pc, loaded.Doc, loaded.Settings);
    run->End = run->Pc.Run(run->View);
    return run;
}

}  // namespace selfshow::testing
