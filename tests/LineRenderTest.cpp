// Drawing lines: every inline code, the sideways skip, and colour carried
// from one line to the next.
#include <gtest/gtest.h>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct DrawCase {
    const char* Line;      // the document's only line
    const char* Shown;     // row 1, trailing blanks removed
    uint8_t Attribute;     // TextAttribute after drawing
};

TEST(InlineCodes, EachCodeShowsAndActsAsDocumented) {
    const DrawCase cases[] = {
        {"plain text", "plain text", 0x1F},
        {"a~~b", "a~b", 0x1F},               // literal tilde
        {"~~~1Fx", "~x", 0x1F},              // a pair, then a colour code
        {"~{brace}", "{brace}", 0x1F},       // brace escape
        {"a~}", "a~}", 0x1F},                // plain tilde before a closing brace
        {"~4x", "4x", 0x1F},                 // incomplete colour code drops the tilde
        {"~4e!", "!", 0x4E},                 // lower-case digits count
        {"x~\x80y", "x~\x80y", 0x1F},        // a byte from 80h up starts no code
        {"ab~", "ab~", 0x1F},                // a tilde before the line end is shown
        {"~#1abc", "abc", 0x1F},             // label anchor
        {"~#", "", 0x1F},                    // the CR is taken as the label character
        {"~~/Qz", "~/Qz", 0x1F},             // no command behind a tilde pair
        {"~/u after", " after", 0x1F},       // an unknown command byte takes no column
        {"~70~07", "", 0x07},                // only codes: a blank row
        {"~/Oab~4Ecd~/Nef", "    ef", 0x4E},  // hidden text takes its columns; its codes act
        {"~ space", "~ space", 0x1F},
    };
    for (const DrawCase& c : cases) {
        auto run = Simulate(std::string(c.Line) + "\nnext\n", "");
        EXPECT_EQ(run->Trimmed(1), c.Shown) << c.Line;
        EXPECT_EQ(run->State().TextAttribute, c.Attribute) << c.Line;
    }
}

TEST(InlineCodes, ColourAppliesToWhatFollowsAcrossLines) {
    auto run = Simulate("ab~4Ecd~70\nef\n", "");
    EXPECT_EQ(run->Trimmed(1), "abcd");
    EXPECT_EQ(run->Pc.AttrAt(1, 0), 0x1F);
    EXPECT_EQ(run->Pc.AttrAt(1, 1), 0x1F);
    EXPECT_EQ(run->Pc.AttrAt(1, 2), 0x4E);
    EXPECT_EQ(run->Pc.AttrAt(1, 3), 0x4E);
    EXPECT_EQ(run->Pc.AttrAt(1, 4), 0x1F) << "cells after the line keep the clear's attribute";
    EXPECT_EQ(run->Pc.AttrAt(2, 0), 0x70) << "the next line starts in the colour the last one left";
}

TEST(InlineCodes, ControlBytesShowAsGlyphsInOneColumn) {
    auto run = Simulate(std::string("a\0b\tc\x1A" "d\n", 8), "");
    EXPECT_EQ(run->Row(1).substr(0, 7), std::string("a\0b\tc\x1A" "d", 7));
}

TEST(LineLength, EightyColumnsShownCodesTakeNone) {
    const std::string eighty(80, 'x');
    auto run = Simulate(eighty + "Y\n" + "~2A" + std::string(40, 'a') + "~3B" + std::string(40, 'b') + "~4C\n", "");
    EXPECT_EQ(run->Row(1), eighty) << "the 81st character is not shown";
    EXPECT_EQ(run->Row(2), std::string(40, 'a') + std::string(40, 'b'));
    EXPECT_EQ(run->State().TextAttribute, 0x3B) << "a code behind the 80th character does not act";
}

TEST(LineLength, SideScrollSkipsRawBytesWithoutActing) {
    // With ColumnOffset 20: 20 bytes leave the row blank, 21 show the last in
    // column 0, and a colour code whose tilde is byte 19 shows its digits.
    const std::string text = std::string(20, 'a') + "\n" + std::string(20, 'b') + "Z\n" + std::string(19, 'c') +
                             "~4Ftail\n" + std::string(19, 'd') + "~~~" + "1Fx\n";
    auto run = Simulate(text, "Right");
    EXPECT_EQ(run->State().ColumnOffset, 20);
    EXPECT_EQ(run->Trimmed(1), "");
    EXPECT_EQ(run->Trimmed(2), "Z");
    EXPECT_EQ(run->Trimmed(3), "4Ftail");
    // The skip ends between the two tildes of the pair: the second starts a pair with the third.
    EXPECT_EQ(run->Trimmed(4), "~1Fx");
    EXPECT_EQ(run->State().TextAttribute, 0x1F);
}

TEST(LeadingColour, ClearsTheTextAreaAndIsAppliedAgainByHome) {
    auto start = Simulate("~4Efirst\n~1Fsecond\n", "");
    EXPECT_EQ(start->Pc.AttrAt(10, 5), 0x4E) << "cleared in the leading colour";
    EXPECT_EQ(start->State().TextAttribute, 0x1F);

    auto redraw = Simulate("~4Efirst\n~1Fsecond\n", "PgDn");
    EXPECT_EQ(redraw->Pc.AttrAt(10, 5), 0x1F) << "a plain redraw clears in the colour left by the last line";

    auto home = Simulate("~4Efirst\n~1Fsecond\n", "Home");
    EXPECT_EQ(home->Pc.AttrAt(10, 5), 0x4E) << "Home applies the leading code again";
}

TEST(LeadingColour, OnlyATildeAndTwoHexDigitsCount) {
    const char* texts[] = {"~4xabc\n", "~~4E\n", "4E\n", "~/4E\n"};
    for (const char* text : texts) {
        auto run = Simulate(text, "");
        EXPECT_EQ(run->Pc.AttrAt(10, 5), 0x1F) << text;
    }
}

}  // namespace
}  // namespace selfshow::testing
