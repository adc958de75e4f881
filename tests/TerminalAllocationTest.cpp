// No heap allocation once the viewer runs in a terminal: the probe (tests/probe)
// counts every call of operator new and of the malloc family while it shows a
// document, and the reader's keys go through every part of the viewer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

// Colours, labels, a command on the second page and enough lines to scroll.
std::string Document(const std::string& marker) {
    return "~1FColours ~4Ered~1F and ~8Cblink~1F\n~#1Label one\n" + NumberedLines(30) + "~/X{echo ran > " + marker +
           "}a command\n" + NumberedLines(100) + "~#1Label one again\n" + NumberedLines(20);
}

struct Step {
    std::string Keys;
    const char* Script;  // the same keys for the model
    const char* Shows;   // on the screen after the keys; null: the model's screen
    int Row = -1;        // where Shows is; -1: any row
};

TEST(TerminalAllocation, TheViewerAllocatesNothingFromStartToEnd) {
    const ScratchFolder folder;
    const std::string marker = folder.Path("ran"), report = folder.Path("report"), written = folder.Path("written");
    const std::string source = folder.Write("alloc.txt", Document(marker));
    PtyTerminal terminal({SELFSHOW_ALLOCATION_PROBE, source, report});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    // The model has no question before a command, and its commands print nothing.
    const Step steps[] = {
        {"\x1b[B\x1b[B\x1b[A", "Down Down Up", nullptr},  // one-line scrolls
        {"\x1b[6~", "PgDn", "Run it? (y/N)"},             // a page with a command, asked about
        {"y", "", "Press any key"},                        // run through the shell
        {" ", "Space", nullptr},
        {"\x1bOP", "F1", nullptr},  // label jump
        {"f", "\"f\"", nullptr},
        {"again\r", "\"again\" Enter", nullptr},  // search
        {"n", "\"n\"", nullptr},
        {"42\r", "\"42\" Enter", nullptr},  // go to line
        {"\x1b[C\x1b[D\x1b[F\x1b[H", "Right Left End Home", nullptr},
        {"\x13", "", "line ", 1},  // timed scrolling (Ctrl-S) moves the text up
        {" ", "", "Row=0"},           // a pause shows the status again
        {"t", "", "ENTER:"},
        {written + "\r", "", "Row=0"},  // the T key writes the file
    };
    std::string script;
    for (const Step& step : steps) {
        script += std::string(step.Script) + " ";
        auto model = step.Shows ? nullptr : Simulate(Document(marker), script);
        auto shown = [&] {
            if (model) return CompareWithModel(terminal, model->Pc, Palette::Indexed256).empty();
            for (int row = 0; row < 25; ++row)
                if ((step.Row < 0 || row == step.Row) && terminal.RowText(row).find(step.Shows) != std::string::npos)
                    return true;
            return false;
        };
        terminal.Send(step.Keys);
        EXPECT_TRUE(terminal.SettleUntilTrue(shown)) << "after key " << &step - steps << "\n"
                                                    << terminal.RowText(1) << "\n" << terminal.RowText(24);
    }
    terminal.Resize(20, 60);  // the too-small notice, 24 rows with the window title, and back
    ASSERT_TRUE(terminal.SettleUntil("at least 80 x 24"));
    terminal.Resize(24, 80);
    ASSERT_TRUE(terminal.SettleUntil("\x1b]2;"));
    terminal.Resize(25, 80);
    terminal.Settle();
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status)) << terminal.Output();
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadText(marker), "ran\n") << "the command ran";
    EXPECT_FALSE(ReadText(written).empty()) << "the T key wrote";

    unsigned long loadNew = 0, loadMalloc = 0, viewNew = 0, viewMalloc = 0;
    const std::string counts = ReadText(report);
    ASSERT_EQ(std::sscanf(counts.c_str(), "load new %lu malloc %lu\nview new %lu malloc %lu", &loadNew, &loadMalloc,
                          &viewNew, &viewMalloc),
              4)
        << counts;
    EXPECT_GT(loadNew, 0u) << "the counters see operator new";
    EXPECT_GT(loadMalloc, 0u) << "the counters see malloc";
    EXPECT_EQ(viewNew, 0u);
    EXPECT_EQ(viewMalloc, 0u);
}

}  // namespace
}  // namespace selfshow::testing
