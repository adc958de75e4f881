// Start-up in each video mode, the title bar, key reading, and the orderly end.
#include <gtest/gtest.h>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

TEST(Startup, VideoModeChoosesTheDisplayOrRefusesIt) {
    struct ModeCase {
        uint8_t Mode;
        bool Runs;
        // Compared only when Runs is true, so the refused modes carry zeros as fillers.
        uint16_t Segment, Port;
    };
    const ModeCase cases[] = {
        {2, true, 0xB800, 0x3DA}, {3, true, 0xB800, 0x3DA},  {7, true, 0xB000, 0x3BA},
        {0, false, 0, 0},         {1, false, 0, 0},          {4, false, 0, 0},
        {6, false, 0, 0},         {0x13, false, 0, 0},
    };
    for (const ModeCase& c : cases) {
        RunOptions options;
        options.Mode = c.Mode;
        auto run = Simulate(NumberedLines(3), "", options);
        const std::string out(run->Pc.Stdout.begin(), run->Pc.Stdout.end());
        if (c.Runs) {
            // Mode is a uint8_t, which a stream would print as a character; int{} makes the
            // failure message show the number.
            EXPECT_EQ(run->End, RunEnd::Idle) << int{c.Mode};
            EXPECT_EQ(run->State().Video.VideoSegment, c.Segment) << int{c.Mode};
            EXPECT_EQ(run->State().Video.CrtStatusPort, c.Port) << int{c.Mode};
            EXPECT_EQ(out, "");
            EXPECT_EQ(run->Trimmed(1), "line 0");
        } else {
            // A refused mode ends the program with code 0, with the message on standard output,
            // and before any key is read. The attribute at the bottom left cell must still be
            // 0x07, not the 0x70 of a drawn status line.
            EXPECT_EQ(run->End, RunEnd::Exit) << int{c.Mode};
            EXPECT_EQ(run->Pc.ExitCode, 0);
            EXPECT_EQ(out, "\aWrong video mode, cannot display text\r\n") << int{c.Mode};
            EXPECT_EQ(run->Trimmed(1), "") << "nothing drawn";
            EXPECT_EQ(run->Pc.AttrAt(24, 0), 0x07) << "the screen is left as it was";
            EXPECT_EQ(run->Pc.KeysTaken(), 0u);
        }
    }
}

TEST(Startup, StatusLineAndTitleBar) {
    RunOptions options;
    std::string error;
    // A title that fails to parse stops the test here, since the run below takes its title from
    // these settings.
    ASSERT_TRUE(ParseTitle(std::string(47, 'T'), options.Settings, error));
    auto run = Simulate(NumberedLines(3), "", options);
    // An odd title cannot be centred exactly: 80 - 47 leaves 33 cells, 16 before the title and 17
    // after, so the spare cell goes to the right. The padding cells hold character 0, not a blank,
    // so the whole row is compared untrimmed.
    EXPECT_EQ(run->Row(0), std::string(16, '\0') + std::string(47, 'T') + std::string(17, '\0'));
    // The text fills all 80 cells, counting the trailing blank in column 79. Row and Col count
    // from 1, while TopLine and ColumnOffset start at 0.
    EXPECT_EQ(run->Row(24),
              "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0001,Col=001 ");
    for (int c = 0; c < 80; ++c) {
        EXPECT_EQ(run->Pc.AttrAt(0, c), 0x70) << c;
        EXPECT_EQ(run->Pc.AttrAt(24, c), 0x70) << c;
    }
    EXPECT_EQ(run->Pc.Cursor().Row, 24);
    EXPECT_EQ(run->Pc.Cursor().Column, 79) << "the last cell of the status line";
}

TEST(Startup, StartColourFromTheImage) {
    RunOptions options;
    options.Settings.Colour = 0x2E;
    auto run = Simulate("text\n", "", options);
    // Checks a cell of the text row and then one far below the single line of the document, so the
    // colour has to cover the empty area too.
    EXPECT_EQ(run->Pc.AttrAt(1, 0), 0x2E);
    EXPECT_EQ(run->Pc.AttrAt(12, 40), 0x2E);
}

TEST(Quit, EscClearsTheStatusRowAndLeavesTheRest) {
    // A page is the 23 rows between title and status line. With 40 lines the last full page starts
    // at 40 - 23 = 17, so PgDn stops there instead of going on to 23.
    auto run = Simulate(NumberedLines(40), "PgDn Esc");
    EXPECT_EQ(run->End, RunEnd::Exit);
    EXPECT_EQ(run->Pc.ExitCode, 0);
    EXPECT_EQ(run->Trimmed(24), "");
    // The attribute has to change along with the characters: blanking the text alone would leave a
    // 0x70 bar.
    for (int c = 0; c < 80; ++c) EXPECT_EQ(run->Pc.AttrAt(24, c), 0x17) << c;
    EXPECT_EQ(run->Trimmed(1), "line 17") << "rows 0 to 23 keep what they show";
    EXPECT_EQ(run->Pc.AttrAt(0, 0), 0x70);
    EXPECT_EQ(run->Pc.Cursor().Row, 23);
    EXPECT_EQ(run->Pc.Cursor().Column, 0);
}

TEST(ReadKey, ScanCodesDecideWhateverTheCharacter) {
    struct KeyCase {
        const char* Keys;
        int TopLine;
        int ColumnOffset;
    };
    const KeyCase cases[] = {
        {"PgDn KP7", 0, 0},            // keypad 7 with NumLock is Home
        {"KP3 KP2", 24, 0},            // keypad PgDn and Down
        {"KP6", 0, 20},                // keypad Right
        {"PgDn k:49:39", 0, 0},        // PgUp's scan code with a character
        {"Tab Enter \"1\" F11 Shift-F1 Ctrl-F1 Alt-F1 \"x\"", 0, 0},  // dropped keys
        {"PgDn Ctrl-T", 23, 0},        // T's handler redraws where the view stands
    };
    for (const KeyCase& c : cases) {
        auto run = Simulate(NumberedLines(60), c.Keys);
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Keys;
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Keys;
    }
}

TEST(ReadKey, LetterSTogglesTheOutputRouteWithoutRedrawing) {
    struct ToggleCase {
        const char* Keys;
        uint8_t DirectVideo;
    };
    // Two presses cancel out, so "sS" ends at 0. The k:00:73 case has scan code 0, so the
    // character alone is enough to toggle. With Ctrl or Alt the same letter must leave the flag at
    // 0.
    const ToggleCase cases[] = {
        {"\"s\"", 1}, {"\"S\"", 1}, {"\"sS\"", 0}, {"k:00:73", 1}, {"Ctrl-S Esc", 0}, {"Alt-S Esc", 0},
    };
    for (const ToggleCase& c : cases) {
        auto run = Simulate(NumberedLines(3), c.Keys);
        EXPECT_EQ(run->State().Video.DirectVideo, c.DirectVideo) << c.Keys;
    }
}

TEST(ReadKey, LettersActWithCtrlAndAlt) {
    // The keys after Alt-T answer the file name prompt: "o" is the name and Enter accepts it.
    auto write = Simulate(NumberedLines(3), "Alt-T \"o\" Enter");
    EXPECT_NE(write->Pc.FindFile("o"), nullptr) << "Alt-T writes the document";
    // Three steps at ticks 8, 16 and 24 before the Tab due at 20 is seen.
    auto scroll = Simulate(NumberedLines(60), "Alt-S +20 Tab");
    EXPECT_EQ(scroll->State().TopLine, 3) << "Alt-S starts timed scrolling";
    // Alt-S must not also count as the plain S that toggles the output route.
    EXPECT_EQ(scroll->State().Video.DirectVideo, 0);
}

struct MainLoopCase {
    const char* Name;
    std::string Text;
    const char* Keys;
    int TopLine;
    // 0xFF while text is hidden, 0 while it is shown.
    uint8_t HideText;
    uint8_t DirectVideo;
    RunEnd End;
    int Row;            // a row to look at, 0 for none
    const char* Shown;  // that row, trailing blanks removed
};

TEST(MainLoop, HiddenTextAndRestrictedKeys) {
    // ~/O on line 30 hides the rest of the page; on line 0, behind ~/P, the first page.
    const std::string hidden = Document(60, {{30, "~/Ohidden"}});
    const std::string restricted = Document(60, {{0, "~/P~/Ohidden"}, {40, "~#1here"}});
    const MainLoopCase cases[] = {
        {"hidden", hidden, "PgDn", 23, 0xFF, 0, RunEnd::Idle, 9, ""},
        {"Up keeps it hidden", hidden, "PgDn Up", 22, 0xFF, 0, RunEnd::Idle, 1, ""},
        {"dropped keys and S keep it", hidden, "PgDn Tab Enter \"1\" \"x\" \"s\"", 23, 0xFF, 1, RunEnd::Idle, 9, ""},
        {"Down shows again", hidden, "PgDn Down", 24, 0, 0, RunEnd::Idle, 23, "line 46"},
        {"a refused key shows again", restricted, "PgDn", 0, 0, 0, RunEnd::Idle, 0, nullptr},
        {"a refused Up keeps it", restricted, "Up", 0, 0xFF, 0, RunEnd::Idle, 0, nullptr},
        {"S toggles while restricted", restricted, "\"s\"", 0, 0xFF, 1, RunEnd::Idle, 0, nullptr},
        // None of these reaches its handler: no redraw runs line 0 again.
        {"refused keys", restricted, "Down Ctrl-T \"u\" Ctrl-S Home End Right PgDn Left \"n\" \"f\"", 0, 0, 0,
         RunEnd::Idle, 0, nullptr},
        {"F1 is let through", restricted, "F1", 40, 0, 0, RunEnd::Idle, 1, "here"},
        {"Esc is let through", restricted, "Esc", 0, 0, 0, RunEnd::Exit, 0, nullptr},
    };
    for (const MainLoopCase& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->End, c.End) << c.Name;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
        EXPECT_EQ(run->State().ColumnOffset, 0) << c.Name;
        EXPECT_EQ(run->State().HideText, c.HideText) << c.Name;
        EXPECT_EQ(run->State().Video.DirectVideo, c.DirectVideo) << c.Name;
        // Matters for the Ctrl-S among the refused keys: had it started timed scrolling, ticks
        // would have passed.
        EXPECT_EQ(run->Pc.Ticks, 0u) << c.Name << ": no timed scrolling";
        // Cases with Row 0 have a null Shown, which must not reach the comparison.
        if (c.Row) {
            EXPECT_EQ(run->Trimmed(c.Row), c.Shown) << c.Name;
        }
    }
}

// The same keys with direct output on give the same cells; only the hardware cursor differs.
TEST(DirectVideo, SameCellsEitherRoute) {
    // One colour and one monochrome mode, so direct output is tried at both video segments, 0xB800
    // and 0xB000.
    for (uint8_t mode : {uint8_t{3}, uint8_t{7}}) {
        RunOptions options;
        options.Mode = mode;
        const std::string text = "~4Ecolour\n" + NumberedLines(60);
        auto plain = Simulate(text, "PgDn Down Right Esc", options);
        auto direct = Simulate(text, "\"s\" PgDn Down Right Esc", options);
        // Without this check, a toggle that did nothing would compare two runs of the same route
        // and pass.
        ASSERT_EQ(direct->State().Video.DirectVideo, 1);
        for (int r = 0; r < 25; ++r) {
            EXPECT_EQ(direct->Row(r), plain->Row(r)) << "mode " << int{mode} << " row " << r;
            // ASSERT ends the test at the first wrong attribute; EXPECT could report up to 2000
            // cells for each mode.
            for (int c = 0; c < 80; ++c) ASSERT_EQ(direct->Pc.AttrAt(r, c), plain->Pc.AttrAt(r, c)) << r << "," << c;
        }
    }
}

TEST(DirectVideo, HardwareCursorRestsWhereTheVideoServiceLeftIt) {
    struct CursorCase {
        const char* Keys;
        uint8_t Row, Column;
    };
    // After "s" PgDn the cursor is already at row 23, column 0, which is also where Quit moves it,
    // so adding Esc there cannot show whether Quit's move arrived. "s" Esc can: the cursor stays
    // at 24, 79, where the start-up status line left it.
    const CursorCase cases[] = {
        {"PgDn", 24, 79},            // status line drawn through the service
        {"\"s\" PgDn", 23, 0},       // only DrawFooter's first move reaches the cursor
        {"\"s\" PgDn Esc", 23, 0},
        {"\"s\" Esc", 24, 79},       // Quit's move is direct: the cursor stays
        {"Esc", 23, 0},
    };
    for (const CursorCase& c : cases) {
        auto run = Simulate(NumberedLines(60), c.Keys);
        EXPECT_EQ(run->Pc.Cursor().Row, c.Row) << c.Keys;
        EXPECT_EQ(run->Pc.Cursor().Column, c.Column) << c.Keys;
    }
}

}  // namespace
}  // namespace selfshow::testing
