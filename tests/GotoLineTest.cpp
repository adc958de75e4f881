// Go to line: the N prompt on a document of 153 real lines.
#include <gtest/gtest.h>

#include "locate/Locate.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct LineCase {
    const char* Keys;  // after PgDn, which puts the view at line 23
    int TopLine;
};

constexpr int Unmoved = 23;

TEST(GotoLine, NumberTypedSetsTheTopLine) {
    const LineCase cases[] = {
        {"\"12\" Enter", 11},
        {"\"  7\" Enter", 6},
        {"\"   7\" Enter", 6},    // the digit in the fourth cell
        {"\"0012\" Enter", 11},
        {"\"0\" Enter", 0},
        {"\"1\" Enter", 0},
        {"\"1 x\" Enter", 0},     // nothing after the space is read
        {"\"12 3\" Enter", 11},
        {"\"153\" Enter", 152},
        {"\"154\" Enter", Unmoved},
        {"\"9999\" Enter", Unmoved},
        {"\"12a\" Enter", Unmoved},
        {"\"-12\" Enter", Unmoved},
        {"\"    \" Enter", Unmoved},  // four spaces
        {"\" \" Enter", Unmoved},
        {"\" 1a\" Enter", Unmoved},
        {"Enter", Unmoved},
        {"\"12\" Esc", Unmoved},
    };
    const std::string document = NumberedLines(153);
    for (const LineCase& c : cases) {
        auto run = Simulate(document, std::string("PgDn \"n\" ") + c.Keys);
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, 0) << c.Keys;
    }
}

TEST(GotoLine, StatusLineShowsTheNewRow) {
    auto run = Simulate(NumberedLines(153), "\"n\" \"12\" Enter");
    EXPECT_EQ(run->Row(24).substr(63, 8), "Row=0012");
    EXPECT_EQ(run->Trimmed(1), "line 11");
}

TEST(GotoLine, LastLineShowsAloneUnclamped) {
    auto run = Simulate(NumberedLines(153), "\"n\" \"153\" Enter");
    EXPECT_EQ(run->Trimmed(1), "line 152");
    for (int row = 2; row <= 23; ++row) EXPECT_EQ(run->Trimmed(row), "") << "row " << row;
}

struct ReuseCase {
    const char* Keys;
    int TopLine, ColumnOffset;
    const char* Field;
};

// The field keeps the last number, and overwrite replaces only the cells typed.
TEST(GotoLine, OldNumberIsTypedOver) {
    const ReuseCase cases[] = {
        {"\"n\" \"120\" Enter \"n\" \"5\" Enter", 119, 0, "520"},  // 520 is beyond the document
        {"\"n\" \"120\" Enter \"n\" \"5\" Space Enter", 4, 0, "5 0"},
        {"\"n\" \"120\" Enter \"n\" Home \"5\" Enter", 4, 0, "5"},
        {"\"n\" \"120\" Enter \"n\" Enter", 119, 0, "120"},
        {"\"n\" \"120\" Enter \"n\" Esc", 119, 0, ""},
        {"Right Right \"n\" \"12\" Enter", 11, 40, "12"},  // the sideways offset stays
    };
    for (const ReuseCase& c : cases) {
        auto run = Simulate(NumberedLines(153), c.Keys);
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Keys;
        const uint8_t* text = run->State().LineNumberField.Text;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), c.Field) << c.Keys;
    }
}

TEST(GotoLine, ParseReadsAtMostFourCells) {
    // A full field: the terminator is never reached, the fourth digit ends it.
    const uint8_t full[] = {'0', '1', '2', '3', '9'};
    const LineNumber number = ParseLineNumber(full);
    EXPECT_TRUE(number.Valid);
    EXPECT_EQ(number.Value, 123);
}

}  // namespace
}  // namespace selfshow::testing
