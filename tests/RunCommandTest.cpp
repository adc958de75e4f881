// Running a document's command: the command tail, the interpreter found in
// the environment, the memory given back first, the screen and the key wait.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

std::string Tail(const Run& run) { return run.Pc.Runs.empty() ? "(none)" : run.Pc.Runs[0].Tail; }

// Builds the document, lets patch change its bytes (to make an image the
// build would not make), then runs the keys.
std::unique_ptr<Run> SimulatePatched(const std::string& source, const std::string& keys,
                                     const std::function<void(uint8_t* segment, const DocumentImage&)>& patch) {
    auto run = std::make_unique<Run>();
    std::string error;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), BuildSettings{}, run->Document,
                                error))
        << error;
    patch(run->Document.Segment.get(), run->Document.Doc);
    EXPECT_TRUE(ParseKeyScript(keys, run->Pc.Keys, error)) << error;
    InitViewer(run->View, run->Pc, run->Document.Doc, run->Document.Settings);
    run->End = run->Pc.Run(run->View);
    return run;
}

struct TailCase {
    std::string Line;
    std::string Tail;
};

TEST(RunCommand, TailIsSlashCSpaceAndTheRawCommand) {
    const std::string long130(130, 'c');
    const TailCase cases[] = {
        {"~/X{dir}", "/C dir"},
        {"~/X{}", "/C "},  // an empty command still starts the interpreter
        {"~/X{dir /w", "/C dir /w"},  // no closing brace: up to the CR
        {"~/X{" + long130 + "}", "/C " + long130.substr(0, 124)},
        {"~/X{" + std::string(124, 'd') + "}", "/C " + std::string(124, 'd')},
        {"~/X{echo ~1F ~/Q ~#1}", "/C echo ~1F ~/Q ~#1"},  // no code in it acts
    };
    for (const TailCase& c : cases) {
        auto run = Simulate(c.Line + "\n", "Space");
        ASSERT_EQ(run->Pc.Runs.size(), 1u) << c.Line;
        EXPECT_EQ(run->Pc.Runs[0].Tail, c.Tail) << c.Line;
        EXPECT_EQ(run->Pc.Runs[0].Program, "C:\\COMMAND.COM") << c.Line;
        EXPECT_EQ(run->State().QuitRequest, 0) << c.Line;
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Line;
    }
}

TEST(RunCommand, LoneLineFeedDoesNotEndTheCommand) {
    // Line 0 ends in a lone LF: the command runs on into line 1.
    auto run = SimulatePatched("~/X{dir;\nmore} b\n", "Space", [](uint8_t* segment, const DocumentImage& doc) {
        ASSERT_EQ(segment[doc.TextStart + 8], CR);
        segment[doc.TextStart + 8] = ' ';
    });
    EXPECT_EQ(Tail(*run), "/C dir; \nmore");
}

uint16_t ResizeFor(const std::string& text) {
    auto run = Simulate(text, "Space");
    for (const ProgramRun& r : run->Pc.Runs) EXPECT_EQ(r.Paragraphs, run->Pc.LastResize) << "resized before the run";
    return run->Pc.LastResize;
}

TEST(RunCommand, GivesBackTheMemoryBehindTheLineTableFirst) {
    // The figure counts whole paragraphs from the program segment prefix to
    // the end of the LineTable: TextStart + text + 2 bytes a line-table entry.
    const uint32_t textStart = Simulate("x\n", "")->View.Doc.TextStart;
    // "~/X{}", padding and CR LF, and a LineTable of two entries.
    const uint32_t padding = (16 - (textStart + 7 + 4) % 16) % 16;
    const std::string onBoundary = "~/X{}" + std::string(padding, 'a') + "\n";
    const uint32_t end = textStart + 7 + padding + 4;
    ASSERT_EQ(end % 16, 0u);
    EXPECT_EQ(ResizeFor(onBoundary), end / 16);
    EXPECT_EQ(ResizeFor("~/X{}a" + std::string(padding, 'a') + "\n"), end / 16 + 1) << "a part paragraph counts whole";
    EXPECT_EQ(ResizeFor("~/X" + std::string(padding + 2, 'a') + "\n"), end / 16) << "given back even when nothing runs";

    // 153 lines in 6,719 bytes, as the stored document: with the text at
    // 1768h this is 814 paragraphs.
    std::string delivered = "~/X{}" + std::string(24, 'b') + "\n";
    for (int i = 0; i < 152; ++i) delivered += std::string(42, 'a') + "\n";
    ASSERT_EQ(delivered.size() + 153, 6719u);
    ASSERT_EQ(textStart, 0x1768u);
    EXPECT_EQ(ResizeFor(delivered), 814);
}

struct EnvironmentCase {
    const char* Name;
    std::vector<std::string> Entries;
    const char* Program;  // nullptr: nothing runs
};

TEST(RunCommand, InterpreterIsTheValueBehindTheFirstEqualsAfterComspec) {
    // "A=" and n bytes, then COMSPEC: its "=" stands at offset n + 10.
    auto padded = [](size_t n) { return std::vector<std::string>{"A=" + std::string(n, 'x'), "COMSPEC=Z:\\LATE.COM"}; };
    const EnvironmentCase cases[] = {
        {"default", {"COMSPEC=C:\\COMMAND.COM"}, "C:\\COMMAND.COM"},
        {"later entry", {"PATH=C:\\DOS", "COMSPEC=D:\\SHELL.COM"}, "D:\\SHELL.COM"},
        {"longer name first", {"MYCOMSPEC=X.EXE", "COMSPEC=Y.COM"}, "X.EXE"},
        {"lower case", {"comspec=Y.COM"}, nullptr},
        {"other names only", {"PATH=C:\\", "PROMPT=$P$G"}, nullptr},
        {"empty environment", {}, nullptr},
        {"equals at byte 255", padded(244), "Z:\\LATE.COM"},
        {"equals at byte 256", padded(245), nullptr},
    };
    for (const EnvironmentCase& c : cases) {
        RunOptions options;
        options.Setup = [&](ModelPc& pc) { pc.SetEnvironment(c.Entries); };
        auto run = Simulate("~/X{ver}\n", "Space", options);
        if (c.Program) {
            ASSERT_EQ(run->Pc.Runs.size(), 1u) << c.Name;
            EXPECT_EQ(run->Pc.Runs[0].Program, c.Program) << c.Name;
        } else {
            EXPECT_TRUE(run->Pc.Runs.empty()) << c.Name;
        }
        // With or without an interpreter: the message and the key wait.
        EXPECT_EQ(std::string(run->Pc.Stdout.begin(), run->Pc.Stdout.end()), "\r\nPress any key to continue.......")
            << c.Name;
        EXPECT_EQ(run->Pc.KeysTaken(), 1u) << c.Name;
        EXPECT_EQ(run->End, RunEnd::Idle) << c.Name;
    }
}

TEST(RunCommand, ScreenIsClearedAndTheMessageFollowsTheCursor) {
    // No key for the wait: the run ends showing the screen as the reader sees it then.
    RunOptions options;
    options.Settings.Colour = 0x4E;
    auto off = Simulate("~/X{dir}\n", "", options);
    EXPECT_EQ(off->End, RunEnd::Idle);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(off->Pc.AttrAt(r, c), 0x1F) << r << "," << c;
    EXPECT_EQ(off->Trimmed(0), "");
    EXPECT_EQ(off->Trimmed(1), "Press any key to continue.......");
    EXPECT_EQ(off->Pc.Cursor().Row, 1);
    EXPECT_EQ(off->Pc.Cursor().Column, 32);

    // With direct output on, the cursor placement only records the cell: the
    // output starts where the last status refresh left the hardware cursor.
    auto on = Simulate(NumberedLines(30) + "~/X{dir}\n", "\"s\" End", options);
    ASSERT_EQ(on->Pc.Runs.size(), 1u);
    EXPECT_EQ(on->Trimmed(24), "Press any key to continue.......");
    EXPECT_EQ(on->Pc.Cursor().Row, 24);
}

TEST(RunCommand, KeyAfterTheRunRedrawsFromTheTop) {
    auto run = Simulate(NumberedLines(40) + std::string(30, 'x') + "~/X{dir}\n", "Right PgDn \"q\"");
    ASSERT_EQ(run->Pc.Runs.size(), 1u);
    EXPECT_EQ(run->Pc.KeysTaken(), 3u) << "the key after the message is taken and dropped";
    EXPECT_EQ(run->State().TopLine, 0);
    EXPECT_EQ(run->State().ColumnOffset, 0);
    EXPECT_EQ(run->Trimmed(1), "line 0");
    EXPECT_EQ(run->Row(24).substr(63, 16), "Row=0001,Col=001");
}

}  // namespace
}  // namespace selfshow::testing
