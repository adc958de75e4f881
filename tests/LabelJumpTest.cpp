// Label jumps: the anchor scan of one line, the order of the passes, and the
// function keys on the running viewer.
#include <gtest/gtest.h>

#include "locate/Locate.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct ScanCase {
    const char* Line;
    uint16_t Start;  // offset in the line where the scan begins
    uint8_t Label;
    int Tilde;       // offset of the anchor's tilde, -1 for none
};

TEST(LabelJump, ScanOfOneLineKnowsTildePairsAndAnchors) {
    const ScanCase cases[] = {
        {"~#1", 0, '1', 0},
        {"~~#1", 0, '1', -1},    // a literal tilde, then #1
        {"~~~#1", 0, '1', 2},
        {"~#~#1", 0, '1', 2},    // the tilde in the label's place opens the anchor
        {"~~~~#1", 0, '1', -1},
        {"x~~#1", 0, '1', -1},
        {"x~~#1", 1, '1', -1},
        {"x~~#1", 2, '1', 2},    // starting on the second tilde of a pair
        {"~#2 text ~#1", 0, '1', 9},
        {"~#2", 0, '1', -1},
        {"~#a", 0, 'A', -1},     // compared exactly
        {"#1 ~ #1 ~#", 0, '1', -1},
        {"~", 0, '1', -1},       // the line ends inside the code: the next line is not read
    };
    for (const ScanCase& c : cases) {
        // The next line holds an anchor that a scan running past the CR would find.
        auto run = Load(std::string(c.Line) + "\n~#1\n");
        const DocumentImage& doc = run->View.Doc;
        uint32_t after = 0;
        const bool found = ScanLineForLabel(doc, c.Label, doc.LineStart(0) + c.Start, after);
        EXPECT_EQ(found, c.Tilde >= 0) << c.Line << " from " << c.Start;
        if (found && c.Tilde >= 0) {
            EXPECT_EQ(static_cast<int>(after - 3 - doc.LineStart(0)), c.Tilde) << c.Line;
        }
    }
}

struct JumpCase {
    const char* Document;
    int TopLine, ColumnOffset;  // the view before the jump
    uint8_t Label;
    int NewTopLine, NewColumnOffset;
};

constexpr const char* TwoAnchorLines = "top\n~#1 first\nplain\nmid ~#1 and ~#1\nend\n";

TEST(LabelJump, PassesGoRightThenDownThenRoundFromTheTop) {
    const JumpCase cases[] = {
        {TwoAnchorLines, 0, 0, '1', 1, 0},      // forward pass
        {TwoAnchorLines, 1, 0, '1', 3, 4},      // the anchor in view is passed over
        {TwoAnchorLines, 3, 4, '1', 3, 12},     // first pass: further right in the top line
        {TwoAnchorLines, 3, 0, '1', 3, 4},
        {TwoAnchorLines, 3, 12, '1', 1, 0},     // wrap pass
        {TwoAnchorLines, 4, 0, '1', 1, 0},
        {TwoAnchorLines, 2, 200, '1', 3, 4},    // top line shorter than the offset
        {TwoAnchorLines, 5, 0, '1', 1, 0},      // top line not a real line
        {TwoAnchorLines, 3, 4, '2', 3, 4},      // no such anchor: nothing moves
        {"~#1 only\nx\ny\n", 0, 0, '1', 0, 0},  // found again by the wrap pass
        {"x\n~#1 only\ny\n", 1, 0, '1', 1, 0},
        {"x ~#1 only\ny\n", 0, 5, '1', 0, 2},  // at or before ColumnOffset: only the wrap pass
        {"a\n~#1\n", 0, 1, '1', 1, 0},          // no more than ColumnOffset + 1 bytes: next line
        {"\n~#1\n", 0, 0, '1', 1, 0},
        {"x~~#1\nplain\n", 0, 1, '1', 0, 2},    // first pass starts on the second tilde
        {"x~~#1\nplain\n", 0, 0, '1', 0, 0},    // from the start the pair hides it
        {"~#0 ten\n~#9 nine\n", 0, 0, '9', 1, 0},
        {"~#9 nine\n~#0 ten\n", 0, 0, '0', 1, 0},
        {"", 0, 0, '1', 0, 0},                  // no real lines
    };
    for (const JumpCase& c : cases) {
        auto run = Load(c.Document);
        ViewerState& s = run->View.State;
        s.TopLine = static_cast<int16_t>(c.TopLine);
        s.ColumnOffset = static_cast<int16_t>(c.ColumnOffset);
        EXPECT_EQ(GotoLabel(run->View, c.Label), ReEntry::Redraw);
        EXPECT_EQ(s.TopLine, c.NewTopLine) << c.Document << " from " << c.TopLine << "/" << c.ColumnOffset;
        EXPECT_EQ(s.ColumnOffset, c.NewColumnOffset) << c.Document << " from " << c.TopLine << "/" << c.ColumnOffset;
    }
}

// Anchors ~#1 at line 10 offsets 0 and 30, line 50 offset 5; ~#9 at line 20, ~#0 at line 30.
std::string AnchoredDocument() {
    std::string text;
    for (int i = 0; i < 60; ++i) {
        if (i == 10) text += "~#1" + std::string(27, '.') + "~#1 second";
        else if (i == 20) text += "~#9 nine";
        else if (i == 30) text += "~#0 ten";
        else if (i == 50) text += "abcde~#1 third";
        else text += "line " + std::to_string(i);
        text += "\n";
    }
    return text;
}

TEST(LabelJump, FunctionKeysCycleThroughTheAnchorsInDocumentOrder) {
    struct KeyCase {
        const char* Keys;
        int TopLine, ColumnOffset;
        const char* TopRow;
    };
    const KeyCase cases[] = {
        {"F1", 10, 0, "..........................."},
        {"F1 F1", 10, 30, " second"},
        {"F1 F1 F1", 50, 5, " third"},
        {"F1 F1 F1 F1", 10, 0, "..........................."},
        {"F9", 20, 0, " nine"},
        {"F10", 30, 0, " ten"},
        {"F2", 0, 0, "line 0"},
    };
    const std::string document = AnchoredDocument();
    for (const KeyCase& c : cases) {
        auto run = Simulate(document, c.Keys);
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Keys;
        EXPECT_EQ(run->Trimmed(1).substr(0, std::string(c.TopRow).size()), c.TopRow) << c.Keys;
    }
}

TEST(LabelJump, ViewIsNotClampedAfterAJump) {
    std::string text = NumberedLines(59) + std::string(1500, 'x') + "~#1 far\n";
    auto run = Simulate(text, "F1");
    EXPECT_EQ(run->State().TopLine, 59);
    EXPECT_EQ(run->State().ColumnOffset, 1500);
    EXPECT_EQ(run->Trimmed(1), " far");
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(run->Trimmed(row), "") << "row " << row;
    EXPECT_EQ(run->Row(24).substr(63, 16), "Row=0060,Col=501");  // the last three digits of 1501
}

// A label request left by a drawing pass is taken before any key, and the
// scroll request raised with it is dropped.
TEST(LabelJump, PendingLabelJumpsBeforeTheNextKey) {
    auto run = Load(AnchoredDocument());
    run->View.State.PendingLabel = '9';
    run->View.State.ScrollRequest = ScrollForward;
    run->End = run->Pc.Run(run->View);
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->State().TopLine, 20);
    EXPECT_EQ(run->State().PendingLabel, 0);
    EXPECT_EQ(run->State().ScrollRequest, ScrollNone);
    EXPECT_EQ(run->Trimmed(1), " nine");
}

}  // namespace
}  // namespace selfshow::testing
