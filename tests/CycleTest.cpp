// Commands that would send the redraw cycle round for ever without a key:
// each such cycle ends with the page shown and the main loop reading a key,
// while motion that comes to rest by itself still completes.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <span>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

struct CycleCase {
    const char* Name;
    std::string Text;
    const char* Keys;
    int TopLine;      // where the cycle has brought the view; -1 where it alternates
    const char* Top;  // row 1 as shown; nullptr where it alternates
};

TEST(Cycles, EndlessCyclesEndReadingAKey) {
    const CycleCase cases[] = {
        {"D on the last page", Document(60, {{50, "~/Ddown"}}), "End", 37, "line 37"},
        {"D in a short document", Document(5, {{2, "~/Ddown"}}), "", 0, "line 0"},
        {"U on the first page", Document(60, {{10, "~/Uup"}}), "", 0, "line 0"},
        {"T on the first page", Document(60, {{10, "~/Ttop"}}), "", 0, "line 0"},
        {"Z on the first page", Document(60, {{10, "~/Ztop"}}), "", 0, "line 0"},
        {"X without a brace", Document(60, {{10, "~/Xtop"}}), "", 0, "line 0"},
        // The only anchor keeps the command's line on the page.
        {"label", Document(60, {{2, "~#1anchor"}, {3, "~/1"}}), "", 2, "anchor"},
        // The string jump finds its own line again and again.
        {"string jump", Document(60, {{5, "~/{needle}"}}), "", 5, ""},
        // Line 5 pushes the view on until line 20 comes in and pushes it back.
        {"D and U", Document(60, {{5, "~/Ddown"}, {25, "~/Uup"}}), "", -1, nullptr},
        // Two one-line scrolls that bring each other in, with no redraw between.
        {"D on top, U at the bottom", Document(60, {{0, "~/Ddown"}, {23, "~/Uup"}}), "", -1, nullptr},
        // A command started the timed scrolling that leads onto the last page.
        {"scrolling onto a D", Document(60, {{0, "~/S"}, {50, "~/Ddown"}}), "", 37, "line 37"},
    };
    for (const CycleCase& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
        if (c.TopLine >= 0) {
            EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
        }
        if (c.Top) {
            EXPECT_EQ(run->Trimmed(1), c.Top) << c.Name;
        }
        EXPECT_EQ(run->Row(24).substr(63, 4), "Row=") << c.Name << ": the status line is drawn";
        EXPECT_EQ(run->State().ScrollRequest, 0) << c.Name;
        EXPECT_EQ(run->State().PendingLabel, 0) << c.Name;
    }
}

TEST(Cycles, FullPagesOfWideLinesStillComeBackToAKey) {
    // 153 lines of 79 characters, every pass drawing the whole page: the
    // bound keeps the run well inside what the model takes for a hang.
    std::map<int, std::string> wide;
    for (int i = 0; i < 153; ++i) wide[i] = std::string(79, static_cast<char>('a' + i % 26));
    wide[22] = "~/Z" + std::string(79, 'z');
    auto run = Simulate(Document(153, wide), "");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->Trimmed(23), std::string(79, 'z'));
}

// "Line 0042" for line 42.
std::string LineName(int line) {
    char name[24];
    std::snprintf(name, sizeof name, "Line %04d", line);
    return name;
}

TEST(Cycles, TheModelWaitsForTheViewersOwnBound) {
    // A ~/U on every pass for the length of the document: more screen
    // requests without a key than any one pass makes, and the viewer still
    // ends the run itself and reads the Esc.
    std::string text;
    for (int i = 0; i < 225; ++i) {
        std::string line;
        for (int k = 0; k < 8; ++k) line += LineName(i) + " ";
        text += (i == 22 ? "~/U" : "") + line + "\n";
    }
    auto run = Simulate(text, "Esc");
    EXPECT_EQ(run->End, RunEnd::Exit);
    for (int row = 1; row <= 23; ++row) EXPECT_EQ(run->Row(row).substr(0, 9), LineName(row - 1)) << row;
}

TEST(Cycles, TheReaderCarriesOnAfterABrokenCycle) {
    auto esc = Simulate(Document(60, {{10, "~/Ttop"}}), "Esc");
    EXPECT_EQ(esc->End, RunEnd::Exit);
    EXPECT_EQ(esc->Pc.ExitCode, 0);

    // PgDn from the top of a ~/T page goes round once more, then the page waits again.
    auto paged = Simulate(Document(60, {{30, "~/Ttop"}, {10, "~/Ttop"}}), "PgDn");
    EXPECT_EQ(paged->End, RunEnd::Idle);
    EXPECT_EQ(paged->Pc.KeysTaken(), 1u);

    auto end = Simulate(Document(60, {{50, "~/Ddown"}}), "End PgUp PgUp");
    EXPECT_EQ(end->End, RunEnd::Idle);
    EXPECT_EQ(end->State().TopLine, 0);
}

TEST(Cycles, HeldPageStillSetsTitleAndStatus) {
    auto run = Simulate(Document(60, {{3, "~/H{Cycling}~/F{Keys}~/Ttop"}}), "");
    EXPECT_EQ(run->End, RunEnd::Idle);
    EXPECT_EQ(run->Row(0).substr(0, 8), "Cycling ");
    EXPECT_EQ(run->Row(24).substr(0, 5), "Keys ");
    EXPECT_EQ(run->Trimmed(4), "top");
}

TEST(Cycles, CommandRunsOnceUntilTheMainLoopReadsAKey) {
    const std::string text = Document(60, {{3, "~/X{dir}"}});
    auto once = Simulate(text, "Space");
    EXPECT_EQ(once->End, RunEnd::Idle);
    EXPECT_EQ(once->Pc.Runs.size(), 1u);
    EXPECT_EQ(once->Pc.KeysTaken(), 1u) << "the key after the message";

    // Home is read by the main loop: the redraw runs the command again.
    auto twice = Simulate(text, "Space Home Space");
    EXPECT_EQ(twice->Pc.Runs.size(), 2u);
    EXPECT_EQ(twice->End, RunEnd::Idle);

    // Two commands on the first page: the first runs, the second waits for a key.
    auto two = Simulate(Document(60, {{3, "~/X{one}"}, {4, "~/X{two}after"}}), "Space");
    ASSERT_EQ(two->Pc.Runs.size(), 1u);
    EXPECT_EQ(two->Pc.Runs[0].Tail, "/C one");
    EXPECT_EQ(two->Trimmed(5), "after") << "a held command consumes its argument";

    // A ~/X without a brace runs nothing and holds back no command.
    auto late = Simulate(Document(60, {{30, "~/Xnone"}, {5, "~/X{dir}"}}), "PgDn Space");
    ASSERT_EQ(late->Pc.Runs.size(), 1u);
    EXPECT_EQ(late->Pc.Runs[0].Tail, "/C dir");
}

struct MotionCase {
    const char* Name;
    std::string Text;
    const char* Keys;
    int TopLine;
};

// Each case ends with the viewer idle and the view on its TopLine.
void ExpectIdleAt(std::span<const MotionCase> cases) {
    for (const MotionCase& c : cases) {
        auto run = Simulate(c.Text, c.Keys);
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
        EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
    }
}

std::string EveryLine(int lines, int first, int last, const std::string& code) {
    std::map<int, std::string> replaced;
    for (int i = first; i <= last; ++i) replaced[i] = code + "line " + std::to_string(i);
    return Document(lines, replaced);
}

TEST(Cycles, MotionThatComesToRestStillCompletes) {
    // Anchors on lines 80 to 99 and on 200; the ~/1 on line 100 stays on the
    // page through twenty jumps before the jump to line 200 takes it off.
    std::map<int, std::string> anchors{{100, "~/1"}, {200, "~#1 last"}};
    for (int i = 80; i < 100; ++i) anchors[i] = "~#1";
    // From line 78 each search finds the line after next, until the one that
    // holds the jump is left behind and the match on line 250 is the next.
    std::map<int, std::string> needles{{78, "~#1"}, {100, "~/{needle}"}, {250, "needle end"}};
    for (int i = 79; i < 100; ++i) needles[i] = "needle " + std::to_string(i);
    // Every tenth line pushes the view on, a line and a full redraw a step.
    std::map<int, std::string> spaced;
    for (int i = 10; i <= 120; i += 10) spaced[i] = "~/Ddown";
    const MotionCase cases[] = {
        // A run of ~/D lines carries the view 150 lines on, one pass each.
        {"D on many lines", EveryLine(300, 0, 149, "~/D"), "", 150},
        // Every line that can leave the page at the top pushes the view on:
        // 277 passes, most of the bound of 301 lines and 48 push-off steps.
        {"D through the whole document", EveryLine(300, 0, 276, "~/D"), "", 277},
        {"U on many lines", EveryLine(300, 151, 299, "~/U"), "End", 128},
        {"D on every tenth line", Document(153, spaced), "", 121},
        {"many anchors", Document(300, anchors), "F1", 200},
        {"creeping search", Document(300, needles), "F1", 250},
    };
    ExpectIdleAt(cases);
}

// A cycle of 78 passes: 77 ~/D steps carry the view to the last page, whose
// ~/T sends it back to the top. It is cut in its second round, after as many
// passes as the bound allows: LineCount, 48 for a line pushing itself off a
// page, and one for each ~# in the text; where the cut falls shows the bound.
TEST(Cycles, ALongCycleIsCutWhereTheWholeBoundEnds) {
    std::map<int, std::string> loop{{99, "~/Tagain"}};
    for (int i = 0; i < 77; ++i) loop[i] = "~/Dline " + std::to_string(i);
    std::map<int, std::string> anchors = loop;
    anchors[90] = "";
    for (int i = 0; i < 40; ++i) anchors[90] += "~#9";
    const MotionCase cases[] = {
        {"lines and push-off", Document(100, loop), "", 69},
        {"forty anchors more", Document(100, anchors), "", 31},
    };
    ExpectIdleAt(cases);
}

TEST(Cycles, TheModelsGiveUpIsAnEndOfItsOwn) {
    // Far too small a budget for drawing the bars of an empty document: the
    // model gives up, which the viewer's own bound never lets happen at the
    // model's usual budget.
    RunOptions options;
    options.Setup = [](ModelPc& pc) { pc.WorkLimit = 3; };
    EXPECT_EQ(Simulate("", "", options)->End, RunEnd::GaveUp);
}

TEST(Cycles, TimedScrollingBetweenPassesIsNoEndlessCycle) {
    // Every step tests for a key, so the reader can stop these at any time:
    // they go on until a key comes, here until the model's tick budget.
    std::map<int, std::string> pushers{{0, "~/S"}};
    for (int line : {30, 50, 70, 90, 110}) pushers[line] = "~/Ddown";
    const MotionCase cases[] = {
        // Each ~/D line takes some forty passes to push itself off the top.
        {"scrolling over ~/D lines", Document(153, pushers), "", 130},
        // A presentation that starts again at the top whenever it reaches the end.
        {"looping presentation", Document(30, {{0, "~/S"}, {29, "~/Zagain"}}), "", -1},
        {"pushed back each time", Document(60, {{0, "~/S"}, {30, "~/Uback"}}), "", -1},
    };
    for (const MotionCase& c : cases) {
        RunOptions options;
        options.MaxTicks = 20000;
        auto run = Simulate(c.Text, c.Keys, options);
        EXPECT_EQ(run->End, RunEnd::Budget) << c.Name;
        EXPECT_NE(run->State().ScrollRequest, 0) << c.Name << ": still scrolling";
        if (c.TopLine >= 0) {
            EXPECT_EQ(run->State().TopLine, c.TopLine) << c.Name;
        }
    }
}

}  // namespace
}  // namespace selfshow::testing
