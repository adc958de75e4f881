// Embedded commands: what each one does while its line is drawn, how its
// argument is read, and the order in which the main loop takes the requests
// one pass raised.
#include <gtest/gtest.h>

#include <map>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct LineGoesOnCase {
    const char* Line;
    const char* Shown;  // row 1 afterwards
    const char* Next;   // row 2: the line after it
    uint8_t KeysRestricted;
    uint8_t HideText;
};

TEST(Commands, StateCommandsLetTheLineGoOnInTheSameColumn) {
    const LineGoesOnCase cases[] = {
        {"ab~/Pcd", "abcd", "next", 1, 0},
        {"ab~/P~/Rcd", "abcd", "next", 0, 0},
        {"ab~/Ocd", "ab", "", 0, 0xFF},         // hidden until a key or ~/N
        {"ab~/Ocd~/Nef", "ab  ef", "next", 0, 0},  // hidden characters still take their columns
        {"ab~/ucd", "abcd", "next", 0, 0},      // lowercase: consumed, ignored, not shown
        {"ab~/!cd", "abcd", "next", 0, 0},
        {"ab~/", "ab", "next", 0, 0},           // the CR as command byte; the LF ends the line
        {"~~/Pcd", "~/Pcd", "next", 0, 0},      // a tilde pair starts no command
    };
    for (const LineGoesOnCase& c : cases) {
        auto run = Simulate(std::string(c.Line) + "\nnext\n", "");
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Line;
        EXPECT_EQ(run->Trimmed(1), c.Shown) << c.Line;
        EXPECT_EQ(run->Trimmed(2), c.Next) << c.Line;
        EXPECT_EQ(run->State().KeysRestricted, c.KeysRestricted) << c.Line;
        EXPECT_EQ(run->State().HideText, c.HideText) << c.Line;
    }
}

struct MoveCase {
    const char* Name;
    std::string Text;
    const char* Keys;
    int TopLine;
    int ColumnOffset;
};

TEST(Commands, MovingCommandsSettleWhereTheirLineLeavesThePage) {
    const MoveCase cases[] = {
        // ~/U pushes itself off the bottom; paging onto it ends with it just below row 23.
        {"U paged onto", Document(60, {{30, "~/Uup"}}), "PgDn", 7, 0},
        // A Down step that brings it in at row 23 leaves the view where it was.
        {"U scrolled onto", Document(60, {{30, "~/Uup"}}), "PgDn Down", 7, 0},
        // ~/D pushes itself off the top.
        {"D on line 5", Document(60, {{5, "~/Ddown"}}), "", 6, 0},
        {"D paged onto", Document(60, {{30, "~/Ddown"}}), "PgDn", 31, 0},
        // An Up step that brings it in at row 1 leaves the view where it was.
        {"D scrolled onto", Document(80, {{40, "~/Ddown"}}), "\"n\" \"42\" Enter Up", 41, 0},
        {"T", Document(60, {{30, std::string(24, 'x') + "~/Ttop"}}), "Right PgDn", 0, 0},
        {"Z", Document(60, {{30, std::string(24, 'x') + "~/Ztop"}}), "Right PgDn", 0, 0},
        // A code in the part that ColumnOffset skips does not run.
        {"T skipped", Document(60, {{30, "~/Ttop"}}), "Right PgDn", 23, 20},
        {"T shown again", Document(60, {{30, "~/Ttop"}}), "Right PgDn Left", 0, 0},
        {"label", Document(60, {{30, "~/1"}, {50, "x ~#1 anchor"}}), "PgDn", 50, 2},
    };
    for (const MoveCase& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
        EXPECT_EQ(run->State().ColumnOffset, c.ColumnOffset) << c.Name;
        EXPECT_EQ(run->State().ScrollRequest, 0) << c.Name;
        EXPECT_EQ(run->State().PendingLabel, 0) << c.Name;
    }
}

TEST(Commands, TitleIsDrawnAtOnceInTheBarAttribute) {
    auto run = Simulate(Document(40, {{5, "before~/H{New title}after"}}), "");
    EXPECT_EQ(run->Row(0).substr(0, 10), "New title ");
    for (int c = 0; c < 80; ++c) EXPECT_EQ(run->Pc.AttrAt(0, c), 0x70) << c;
    EXPECT_EQ(run->Trimmed(6), "beforeafter");
    EXPECT_EQ(run->Trimmed(7), "line 6");
}

struct BarCase {
    const char* Line;
    std::string Title;  // the 80 shown cells of row 0 at the end
    const char* Shown;  // row 1
};

TEST(Commands, TitleArgument) {
    const std::string blank(80, ' ');
    const BarCase cases[] = {
        {"~/H{}x", blank, "x"},
        {"~/H{abc", "abc" + std::string(77, ' '), ""},    // no closing brace: the rest of the line
        {"~/H{a~/Qb}x", "a~/Qb" + std::string(75, ' '), "x"},  // taken raw: no code acts
        {"~/H{", blank, ""},
    };
    for (const BarCase& c : cases) {
        BuildSettings settings;
        std::string error;
        ASSERT_TRUE(ParseTitle("Stored", settings, error)) << error;
        auto run = Simulate(std::string(c.Line) + "\nnext\n", "", RunOptions{.Settings = settings});
        EXPECT_EQ(run->Row(0), c.Title) << c.Line;
        EXPECT_EQ(run->Trimmed(1), c.Shown) << c.Line;
        EXPECT_EQ(run->Trimmed(2), "next") << c.Line;
        EXPECT_EQ(run->State().QuitRequest, 0) << c.Line;
    }
}

TEST(Commands, TitleKeeps81BytesAndShows80) {
    const std::string title = std::string(80, 'a') + "bcdefghij";
    auto run = Simulate("~/H{" + title + "}x\n", "");
    EXPECT_EQ(run->Row(0), std::string(80, 'a'));
    EXPECT_EQ(run->State().HeaderLine[80], 'b');
    EXPECT_EQ(run->Trimmed(1), "x") << "the rest of the argument is consumed";
}

TEST(Commands, TitleWithoutBraceBlanksTheBarAtTheNextRedraw) {
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(ParseTitle("Stored", settings, error));
    // Line 0 is drawn after the bar: the stored title stays on the screen.
    auto first = Simulate("~/Hxyz\n", "", RunOptions{.Settings = settings});
    EXPECT_NE(first->Row(0).find("Stored"), std::string::npos);
    EXPECT_EQ(first->Trimmed(1), "yz") << "the byte behind the letter is lost";
    for (uint8_t b : first->State().HeaderLine) EXPECT_EQ(b, ' ');
    auto again = Simulate("~/Hxyz\n", "Home", RunOptions{.Settings = settings});
    EXPECT_EQ(again->Row(0), std::string(80, ' '));
}

TEST(Commands, KeySummaryKeeps63CellsAndLeavesTheRowAndCol) {
    const std::string seventy = std::string(60, 'k') + "0123456789";
    auto run = Simulate(Document(40, {{3, "ab~/F{" + seventy + "}cd"}}), "");
    EXPECT_EQ(run->Row(24).substr(0, 63), std::string(60, 'k') + "012");
    EXPECT_EQ(run->Row(24).substr(63, 16), "Row=0001,Col=001");
    EXPECT_EQ(run->Trimmed(4), "abcd");
    for (int c = 0; c < 80; ++c) EXPECT_EQ(run->Pc.AttrAt(24, c), 0x70) << c;
}

TEST(Commands, KeySummaryIsDrawnAtOnce) {
    // The pause holds the pass before any status refresh; the new summary
    // is already on row 24 when the keys run out.
    auto run = Simulate("~/F{Keys here}~/W\n", "");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->Row(24).substr(0, 10), "Keys here ");
    auto blank = Simulate("~/Fx\n", "");
    EXPECT_EQ(blank->Row(24).substr(0, 63), std::string(63, ' '));
    EXPECT_EQ(blank->Row(24).substr(63, 8), "Row=0001");
}

struct PauseCase {
    const char* Keys;
    RunEnd End;
    size_t KeysTaken;
    const char* Shown;  // row 1
};

TEST(Commands, PauseDropsKeysTypedAheadAndEndsOnEsc) {
    const PauseCase cases[] = {
        {"", RunEnd::Idle, 0, "ab"},             // the pass stops at the pause
        {"+1 \"a\"", RunEnd::Idle, 1, "abcd"},       // any key lets the line go on
        {"+1 Esc", RunEnd::Exit, 1, "ab"},       // Esc ends the viewer at once
        {"Esc +5 \"a\"", RunEnd::Idle, 2, "abcd"},   // the waiting Esc is dropped
        {"\"ab\" +5 Esc", RunEnd::Exit, 3, "ab"},
        {"+1 PgDn", RunEnd::Idle, 1, "abcd"},    // the key never reaches the main loop
    };
    for (const PauseCase& c : cases) {
        auto run = Simulate(Document(40, {{0, "ab~/Wcd"}}), c.Keys);
        EXPECT_EQ(run->End, c.End) << c.Keys;
        EXPECT_EQ(run->Pc.KeysTaken(), c.KeysTaken) << c.Keys;
        EXPECT_EQ(run->Trimmed(1), c.Shown) << c.Keys;
        EXPECT_EQ(run->State().TopLine, 0) << c.Keys;
        if (c.End == RunEnd::Exit) {
            EXPECT_EQ(run->Pc.ExitCode, 0) << c.Keys;
        }
    }
}

struct StringJumpCase {
    const char* Name;
    std::string Text;
    int TopLine;
    std::string Field;
};

TEST(Commands, StringJumpSearchesFromTheNextLine) {
    const std::string long70 = std::string(63, 'q') + "rstuvwx";
    const StringJumpCase cases[] = {
        {"match further on", Document(60, {{0, "~/{Target}"}, {40, "the target"}}), 40, "TARGET"},
        {"empty text creeps one line", Document(60, {{0, "~/{}"}}), 1, ""},
        {"no closing brace", Document(60, {{0, "~/{the tar"}, {40, "the target"}}), 40, "THE TAR"},
        {"63 bytes kept", Document(60, {{0, "~/{" + long70 + "}"}, {40, long70}}), 40, std::string(63, 'Q')},
        // Taken raw: the tilde is part of the text and the match is raw too.
        {"raw argument", Document(60, {{0, "~/{a~#1b}"}, {40, "xa~#1by"}}), 40, "A~#1B"},
    };
    for (const StringJumpCase& c : cases) {
        auto run = Simulate(c.Text, "");
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
        EXPECT_EQ(run->State().ColumnOffset, 0) << c.Name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(run->State().SearchField.Text)), c.Field) << c.Name;
    }
}

TEST(Commands, StringJumpTextIsWhatContinueSearchLooksFor) {
    auto run = Simulate(Document(60, {{0, "~/{Target}"}, {40, "target one"}, {50, "target two"}}), "\"c\"");
    EXPECT_EQ(run->State().TopLine, 50);
}

TEST(Commands, RunCommandReturnsToTheTop) {
    auto run = Simulate(Document(60, {{30, std::string(24, 'x') + "~/X{dir}"}}), "Right PgDn Space");
    ASSERT_EQ(run->Pc.Runs.size(), 1u);
    EXPECT_EQ(run->Pc.Runs[0].Tail, "/C dir");
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->State().ColumnOffset, 0);
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->Trimmed(1), "line 0");
}

TEST(Commands, RunCommandWithoutBraceRunsNothingAndStillGoesToTheTop) {
    auto run = Simulate(Document(60, {{30, "~/Xdir"}}), "PgDn");
    EXPECT_TRUE(run->Pc.Runs.empty());
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->Pc.KeysTaken(), 1u) << "no key wait without a run";
    EXPECT_EQ(run->End, RunEnd::Idle);
}

// --- the order in which the main loop takes what one pass raised ---

TEST(CommandRequests, QuitComesBeforeLabelAndScroll) {
    auto run = Simulate(Document(60, {{3, "a~/S~/1~/Qb"}, {4, "below~4E"}, {40, "~#1"}}), "");
    EXPECT_EQ(run->End, RunEnd::Exit);
    EXPECT_EQ(run->Trimmed(4), "ab") << "the rest of the quitting line is drawn";
    EXPECT_EQ(run->Trimmed(5), "") << "later rows stay blank";
    EXPECT_EQ(run->State().TextAttribute, 0x1F) << "and their codes do not act";
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->Pc.Ticks, 0u) << "timed scrolling never started";
}

TEST(CommandRequests, LabelComesBeforeScrollAndDiscardsIt) {
    auto run = Simulate(Document(60, {{3, "~/S~/1"}, {40, "~#1"}}), "");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->State().TopLine, 40);
    EXPECT_EQ(run->State().ScrollRequest, 0);
    EXPECT_EQ(run->Pc.Ticks, 0u) << "timed scrolling never started";
}

TEST(CommandRequests, LastScrollRequestDrawnCounts) {
    // ~/S then ~/B on line 30: timed scrolling runs backward from TopLine 23
    // to the top; a Tab stops it there.
    auto run = Simulate(Document(60, {{30, "~/S~/B"}}), "PgDn +300 Tab");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->State().AutoScrollDirection, 1);
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->State().ScrollRequest, 0);
    auto forward = Simulate(Document(60, {{30, "~/B~/S"}}), "PgDn +300 Tab");
    EXPECT_EQ(forward->State().AutoScrollDirection, 0);
    EXPECT_EQ(forward->State().TopLine, 37);
}

TEST(CommandRequests, GoToTopRequestAppliesTheLeadingColourAgain) {
    auto run = Simulate(Document(60, {{0, "~4Eline 0"}, {30, "~1F~/Zback"}}), "PgDn");
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->State().ScrollRequest, 0);
    EXPECT_EQ(run->Pc.AttrAt(10, 60), 0x4E) << "cleared in the leading colour, not in the 1F line 30 left";
}

TEST(CommandRequests, PauseAfterQuitStillHappensAndTheViewerEndsAfterThePass) {
    auto waiting = Simulate(Document(60, {{0, "~/Q~/Wabc"}}), "");
    EXPECT_EQ(waiting->End, RunEnd::Idle) << "the pause waits";
    auto run = Simulate(Document(60, {{0, "~/Q~/Wabc"}}), "+1 \"a\"");
    EXPECT_EQ(run->End, RunEnd::Exit);
    EXPECT_EQ(run->Pc.KeysTaken(), 1u);
    EXPECT_EQ(run->Trimmed(1), "abc");
    EXPECT_EQ(run->Trimmed(2), "");
}

}  // namespace
}  // namespace selfshow::testing
