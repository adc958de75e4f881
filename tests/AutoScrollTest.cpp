// Timed scrolling on the model's tick clock: periods, the first step, the
// pause, the keys that stop it and the requests drawn lines raise meanwhile.
// Model time: every tick read and every key test that finds none is a tick.
#include <gtest/gtest.h>

#include <map>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct PeriodCase {
    const char* Keys;  // taken at once after Ctrl-S
    int Ticks;         // ticks between steps on the model
};

TEST(AutoScroll, InsHalvesAndDelDoublesThePeriodWithin1And256) {
    // A step costs the model two ticks of its own (the key test and the first
    // read of the wait), so a period of 1 steps every 3 ticks and one of 2
    // every 4; from 4 ticks on the steps follow the period exactly.
    const PeriodCase cases[] = {
        {"", 8},
        {"Ins", 4},
        {"Ins Ins Del Del", 8},            // Ins twice gave 2
        {"Ins Ins Ins", 3},                // 1
        {"Ins Ins Ins Ins Del Del Del", 8},  // the fourth Ins left 1
        {"Del", 16},
        {"Del Del Del Del Del", 256},
        {"Del Del Del Del Del Del Ins", 128},  // the sixth Del left 256
        {"KP0", 4},                        // keypad 0 and point with NumLock on
        {"KP.", 16},
    };
    for (const PeriodCase& c : cases) {
        const int window = 20 * c.Ticks;
        auto run = Simulate(NumberedLines(300), std::string("Ctrl-S ") + c.Keys + " +" + std::to_string(window) + " Tab");
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Keys;
        EXPECT_NEAR(run->State().TopLine, 20, 1) << c.Keys;
        EXPECT_EQ(run->State().ScrollRequest, 0) << c.Keys;
    }
}

struct FirstStepCase {
    int Entry;   // tick at which Ctrl-S is read
    int EscAfter;  // ticks after the entry
    int Steps;
};

TEST(AutoScroll, FirstStepComesAtTheNextMultipleOfThePeriod) {
    // Keys are tested once a step, before its wait.
    const FirstStepCase cases[] = {
        {5, 4, 1},   // steps at ticks 8 and 16; Esc is seen after the first
        {5, 5, 2},
        {8, 5, 1},   // from 8 the next multiple is 16
        {8, 9, 1},
        {8, 10, 2},
        // The key test that finds no key takes tick 8, so the wait begins in
        // the period that starts there.
        {7, 9, 1},
    };
    for (const FirstStepCase& c : cases) {
        std::string keys = "+";
        keys += std::to_string(c.Entry) + " Ctrl-S +" + std::to_string(c.EscAfter) + " Tab";
        auto run = Simulate(NumberedLines(100), keys);
        EXPECT_EQ(run->State().TopLine, c.Steps) << keys;
    }
}

TEST(AutoScroll, SpacePausesAndSpaceGoesOn) {
    auto straight = Simulate(NumberedLines(300), "Ctrl-S +160 Tab");
    auto paused = Simulate(NumberedLines(300), "Ctrl-S Space +400 Space +160 Tab");
    EXPECT_EQ(paused->End, RunEnd::Idle);
    EXPECT_EQ(paused->State().TopLine, straight->State().TopLine) << "nothing moves during the pause";
    EXPECT_NEAR(paused->State().TopLine, 20, 1);
}

struct StopCase {
    const char* Keys;
    int TopLine;
    RunEnd End;
};

TEST(AutoScroll, KeysThatStopTheScrollingReachTheMainLoop) {
    // Three steps (ticks 8, 16, 24) before a key due at tick 20 is seen.
    const StopCase cases[] = {
        {"Ctrl-S +20 Tab", 3, RunEnd::Idle},         // dropped by the main loop
        {"Ctrl-S +20 PgDn", 26, RunEnd::Idle},       // pages down
        {"Ctrl-S +20 Space PgDn", 26, RunEnd::Idle},  // ends the pause, then pages down
        {"Ctrl-S +20 Space Ins", 3, RunEnd::Idle},    // ends the pause; the main loop drops Ins
        {"Ctrl-S +20 Esc", 3, RunEnd::Exit},
    };
    for (const StopCase& c : cases) {
        auto run = Simulate(NumberedLines(100), c.Keys);
        EXPECT_EQ(run->End, c.End) << c.Keys;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Keys;
        EXPECT_EQ(run->State().ScrollRequest, 0) << c.Keys;
    }
}

TEST(AutoScroll, ForwardStaysOnTheLastPageShowingTheRowItBeganAt) {
    RunOptions options;
    options.MaxTicks = 500;
    auto run = Simulate(NumberedLines(30), "Down Ctrl-S", options);
    EXPECT_EQ(run->End, RunEnd::Budget) << "it keeps waiting for a key";
    EXPECT_EQ(run->State().TopLine, 7);
    EXPECT_EQ(run->Trimmed(23), "line 29");
    EXPECT_EQ(run->Row(24).substr(63, 8), "Row=0002");
}

TEST(AutoScroll, BackwardStopsAtTheTopWithoutAStatusRefresh) {
    auto atTop = Simulate(NumberedLines(60), "\"u\"");
    EXPECT_EQ(atTop->End, RunEnd::Idle);
    EXPECT_EQ(atTop->State().TopLine, 0);
    EXPECT_LE(atTop->Pc.Ticks, 12u) << "one wait of up to 8 ticks";
    EXPECT_EQ(atTop->State().AutoScrollDirection, 1);

    auto run = Simulate(NumberedLines(60), "PgDn \"u\"");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->Trimmed(1), "line 0");
    EXPECT_EQ(run->Row(24).substr(63, 8), "Row=0024");
}

TEST(AutoScroll, RequestsDrawnDuringTheScrolling) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* Keys;
        int TopLine;
        uint8_t Direction;
    };
    const Case cases[] = {
        // Line 30 comes in at TopLine 8 and turns the scrolling backward, to the top.
        {"backward request", Document(60, {{30, "~/B"}}), "Ctrl-S +300 Tab", 0, 1},
        // Forward every 32 ticks until tick 256, then backward every 8 from 264.
        {"backward request resets the period", Document(60, {{30, "~/B"}}), "Ctrl-S Del Del +300 Tab", 2, 1},
        {"go-to-top request", Document(60, {{30, "~/Z"}}), "Ctrl-S", 0, 0},
        // The label waits until a key stops the scrolling; the key comes after the jump.
        {"label request", Document(60, {{5, "~#1"}, {30, "~/1"}}), "Ctrl-S +100 Down", 6, 0},
        // Forward scrolling that a command started starts again after a ~/D line.
        {"one line forward", Document(60, {{0, "~/S"}, {30, "~/D"}}), "+400 Tab", 37, 0},
        // Scrolling the S key started ends there, once the line has left the top.
        {"one line forward ends it", Document(60, {{30, "~/D"}}), "Ctrl-S +400 Tab", 31, 0},
    };
    for (const Case& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
        EXPECT_EQ(run->State().AutoScrollDirection, c.Direction) << c.Name;
        EXPECT_EQ(run->State().ScrollRequest, 0) << c.Name;
        EXPECT_EQ(run->State().PendingLabel, 0) << c.Name;
    }
}

TEST(AutoScroll, QuitRequestScrollsInBlankRowsUntilAKey) {
    auto run = Simulate(Document(60, {{26, "~/Qquit"}}), "Ctrl-S +80 Tab");
    EXPECT_EQ(run->End, RunEnd::Exit);
    // Line 26 came in at TopLine 4; ten steps in all left it on row 17.
    EXPECT_EQ(run->Trimmed(17), "quit");
    for (int row = 18; row <= 23; ++row) EXPECT_EQ(run->Trimmed(row), "") << row;
    EXPECT_EQ(run->Trimmed(16), "line 25");
}

TEST(AutoScroll, RestrictedKeysStillSetThePeriodAndStop) {
    // Started by the document, as Ctrl-S would be dropped. Ins gives 4 ticks.
    auto run = Simulate(Document(100, {{0, "~/P~/S"}}), "Ins +80 PgDn");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_NEAR(run->State().TopLine, 20, 1) << "PgDn stopped it and was dropped";
    EXPECT_EQ(run->State().ScrollRequest, 0);
}

}  // namespace
}  // namespace selfshow::testing
