// Moving the view: paging, one-line scrolls, sideways steps and the ends of the document.
#include <gtest/gtest.h>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct MoveCase {
    int Lines;          // real lines of the document
    const char* Keys;
    int TopLine;
    int ColumnOffset;
};

TEST(Viewport, KeysMoveTheViewWithinItsRange) {
    const MoveCase cases[] = {
        {153, "End", 130, 0},
        {153, "PgDn PgDn PgDn PgDn PgDn Down Down Down Down Down PgDn", 130, 0},  // 120 + 23 clamps to 130
        {153, "End Down", 130, 0},
        {153, "End PgDn", 130, 0},
        {153, "PgDn PgUp", 0, 0},
        {153, "Down Down Down Down Down PgUp", 0, 0},  // 5 - 23 clamps to 0
        {153, "PgDn PgDn Up", 45, 0},
        {153, "Up PgUp", 0, 0},
        {23, "End", 0, 0},
        {23, "PgDn Down", 0, 0},
        {24, "End", 1, 0},
        {24, "Down Down", 1, 0},
        {0, "End PgDn Down Up PgUp", 0, 0},
        {153, "Right Right Left", 130 * 0, 20},
        {153, "Left", 0, 0},
        {153, "Right End", 130, 0},
        {153, "Right Home", 0, 0},
        {153, "Right PgDn Down", 24, 20},  // paging keeps the sideways offset
    };
    for (const MoveCase& c : cases) {
        auto run = Simulate(NumberedLines(c.Lines), c.Keys);
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Lines << " lines: " << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Lines << " lines: " << c.Keys;
    }
}

TEST(Viewport, EndShowsTheLastFullPage) {
    auto run = Simulate(NumberedLines(153), "End");
    EXPECT_EQ(run->Trimmed(1), "line 130");
    EXPECT_EQ(run->Trimmed(23), "line 152");
    EXPECT_EQ(run->Row(24).substr(63, 16), "Row=0131,Col=001");
}

TEST(Viewport, RightStopsAt1020) {
    std::string keys;
    for (int i = 0; i < 52; ++i) keys += "Right ";
    auto run = Simulate(NumberedLines(3), keys);
    EXPECT_EQ(run->State().ColumnOffset, 1020);
    EXPECT_EQ(run->Row(24).substr(72, 7), "Col=021");
}

TEST(Viewport, ShortDocumentLeavesRowsBelowItBlank) {
    auto run = Simulate(NumberedLines(3), "");
    EXPECT_EQ(run->Trimmed(3), "line 2");
    for (int row = 4; row <= 23; ++row) EXPECT_EQ(run->Trimmed(row), "") << row;
}

TEST(OneLineScroll, DownMovesTheRowsAndDrawsOnlyTheNewBottomRow) {
    // The rows already on the screen are moved, not drawn again: a row that a
    // full redraw would show in another colour keeps its old cells.
    auto run = Simulate("~4Etop\n" + NumberedLines(40), "Down");
    EXPECT_EQ(run->State().TopLine, 1);
    EXPECT_EQ(run->Trimmed(1), "line 0");
    EXPECT_EQ(run->Trimmed(23), "line 22");
    EXPECT_EQ(run->Pc.AttrAt(1, 0), 0x4E) << "moved up, not redrawn";
    EXPECT_EQ(run->Row(24).substr(63, 8), "Row=0002");
}

TEST(OneLineScroll, UpShowsTheTopLineInTheColourTheBottomLineLeft) {
    std::string text = NumberedLines(30);
    text += "~2Cbottom\n";  // line 30
    auto run = Simulate(text, "PgDn Up");  // TopLine 8 shows line 30 last; Up brings line 7 in
    EXPECT_EQ(run->State().TopLine, 7);
    EXPECT_EQ(run->Trimmed(1), "line 7");
    EXPECT_EQ(run->Pc.AttrAt(1, 0), 0x2C);
    EXPECT_EQ(run->Pc.AttrAt(1, 79), 0x2C) << "the freed row is filled in the current attribute";
}

TEST(OneLineScroll, SidewaysOffsetAppliesToTheExposedLine) {
    std::string text = NumberedLines(23);
    text += std::string(40, '.') + "shown\n" + std::string(40, '.') + "\n";
    auto run = Simulate(text, "Right Right Down Down");
    EXPECT_EQ(run->State().TopLine, 2);
    EXPECT_EQ(run->Trimmed(22), "shown");
    EXPECT_EQ(run->Trimmed(23), "") << "a line of 40 bytes leaves the row blank";
}

TEST(StatusLine, RowAndColDigitsAreTheLowOrderDigits) {
    // 10,023 lines: End puts TopLine at 10000, Up at 9999, shown as Row 0000.
    std::string text;
    for (int i = 0; i < 10023; ++i) text += "x\n";
    auto run = Simulate(text, "End Up");
    EXPECT_EQ(run->State().TopLine, 9999);
    EXPECT_EQ(run->Row(24).substr(63, 16), "Row=0000,Col=001");

    auto start = Simulate(NumberedLines(40), "Down Down Down Down Down Down Down Down Down");
    EXPECT_EQ(start->Row(24).substr(63, 16), "Row=0010,Col=001");
}

TEST(StatusLine, DigitsFromTheState) {
    struct DigitCase {
        int16_t TopLine, ColumnOffset;
        const char* Shown;
    };
    const DigitCase cases[] = {
        {0, 0, "Row=0001,Col=001"},   {9, 0, "Row=0010,Col=001"},    {0, 1020, "Row=0001,Col=021"},
        {0, 999, "Row=0001,Col=000"}, {9999, 0, "Row=0000,Col=001"}, {1499, 1500, "Row=1500,Col=501"},
    };
    auto run = Simulate(NumberedLines(2), "");
    for (const DigitCase& c : cases) {
        run->View.State.TopLine = c.TopLine;
        run->View.State.ColumnOffset = c.ColumnOffset;
        UpdateStatusLine(run->View);
        EXPECT_EQ(run->Row(24).substr(63, 16), c.Shown) << c.TopLine << "," << c.ColumnOffset;
    }
}

}  // namespace
}  // namespace selfshow::testing
