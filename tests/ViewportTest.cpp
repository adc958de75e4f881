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
        {153, "Right Right Left", 0, 20},  // sideways steps leave the top line where it was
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

struct RedrawCase {
    std::string Text;
    const char* Keys;
    int TopLine;
    int ColumnOffset;
};

TEST(Viewport, WhichKeysRedrawAtTheEnds) {
    // A pause on the page takes the key after every redraw; a key that does
    // not redraw lets the next key through to the main loop. Each key comes a
    // tick after the last, so that the pause has none to drop.
    const std::string top = Document(60, {{0, "~/Wx"}});
    const std::string shortDoc = Document(5, {{0, "~/Wx"}});
    const std::string last = Document(30, {{29, "~/Wx"}});
    const RedrawCase cases[] = {
        {top, "+1 Tab +1 PgUp +1 PgDn", 23, 0},      // PgUp at line 0: nothing
        {top, "+1 Tab +1 Up +1 PgDn", 23, 0},        // Up at line 0: nothing
        {top, "+1 Tab +1 Left +1 PgDn", 0, 0},       // Left at column 0 redraws
        {shortDoc, "+1 Tab +1 Down +1 Right", 0, 20},  // Down only refreshes the status line
        {shortDoc, "+1 Tab +1 PgDn +1 Right", 0, 0},   // PgDn redraws even when nothing moves
        {shortDoc, "+1 Tab +1 End +1 Right", 0, 0},
        {last, "End +1 Tab +1 Down +1 PgUp", 0, 0},    // Down on the last page
        {last, "End +1 Tab +1 PgDn +1 PgUp", 7, 0},    // PgDn on the last page
    };
    for (const RedrawCase& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Keys;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Keys;
    }
}

TEST(Viewport, UpAndPgUpAtTheTopLeaveTheStatusLineAsItWas) {
    // Backward timed scrolling leaves line 0 without a status refresh.
    const struct {
        const char* Keys;
        const char* Row;
    } cases[] = {
        {"PgDn \"u\" +300 Up", "Row=0024"},
        {"PgDn \"u\" +300 PgUp", "Row=0024"},
        {"PgDn \"u\" +300 Down", "Row=0002"},
    };
    for (const auto& c : cases) {
        auto run = Simulate(NumberedLines(60), c.Keys);
        EXPECT_EQ(run->Row(24).substr(63, 8), c.Row) << c.Keys;
    }
}

TEST(Viewport, SidewaysStepsFromAnOffsetALabelJumpSet) {
    const std::string far = Document(40, {{5, std::string(1500, 'x') + "~#1tail"}});
    const std::string near = Document(40, {{5, "1234567~#1tail"}});
    const RedrawCase cases[] = {
        {far, "F1", 5, 1500},
        {far, "F1 Right", 5, 1020},
        {far, "F1 Left", 5, 1480},
        {near, "F1 Left", 5, 0},
    };
    for (const RedrawCase& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Keys;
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
