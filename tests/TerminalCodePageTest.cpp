// Each code page's sample (tests/codepage-samples.txt) on a terminal, libvterm
// on a pseudo-terminal in a UTF-8 locale: `selfshow view --codepage N`; the
// native executable built with --codepage N, run with no option, and view of
// every built file with no option; and the fixed-layout file written in code
// page 866, viewed with --codepage 866 and without. The rows under the title
// bar must read the expected Unicode text.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include "tests/CodePageSamples.h"
#include "tests/FixedLayoutFile.h"
#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"

namespace selfshow::testing {
namespace {

// Runs the program on the terminal until rows 1 on read the lines, then
// compares them and ends it with Esc.
void ExpectTerminalShows(const std::vector<std::string>& argv, const std::vector<std::string>& lines) {
    PtyTerminal terminal(argv);
    const auto rowsRead = [&] {
        for (size_t i = 0; i < lines.size(); ++i)
            if (WithoutTrailingBlanks(terminal.RowText(1 + static_cast<int>(i))) != lines[i]) return false;
        return true;
    };
    terminal.SettleUntilTrue(rowsRead);
    std::string command;
    for (const std::string& argument : argv) command += argument + " ";
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(WithoutTrailingBlanks(terminal.RowText(1 + static_cast<int>(i))), lines[i])
            << command << "row " << 1 + i;
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "status " << status;
}

class CodePageTerminal : public ::testing::TestWithParam<CodePageSample> {};

TEST_P(CodePageTerminal, ViewShowsTheSampleInTheCodePageGiven) {
    const CodePageSample& sample = GetParam();
    const ScratchFolder folder;
    ExpectTerminalShows({SELFSHOW_BINARY, "view", "--codepage", std::to_string(sample.Number),
                         folder.Write("sample.txt", sample.Document())},
                        {sample.Text, sample.BoxLine});
}

// The native executable shows the code page it was built in, and view shows
// every built file in the code page it records.
TEST_P(CodePageTerminal, BuiltFilesShowTheCodePageTheyWereBuiltIn) {
    const CodePageSample& sample = GetParam();
    const ScratchFolder folder;
    const std::string command = std::string(SELFSHOW_BINARY) + " build " +
                                folder.Write("sample.txt", sample.Document()) + " --codepage " +
                                std::to_string(sample.Number) + " --target all -o " + folder.Path("SAMPLE");
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ExpectTerminalShows({folder.Path("SAMPLE")}, {sample.Text, sample.BoxLine});
    for (const char* built : {"SAMPLE.EXE", "SAMPLE", "SAMPLE.html"})
        ExpectTerminalShows({SELFSHOW_BINARY, "view", folder.Path(built)}, {sample.Text, sample.BoxLine});
}

INSTANTIATE_TEST_SUITE_P(EveryCodePage, CodePageTerminal, ::testing::ValuesIn(CodePageSamples()), SampleName);

TEST(FixedLayoutFileOnATerminal, In866ViewedWithCodepage866ShowsItsRussian) {
    const ScratchFolder folder;
    ExpectTerminalShows({SELFSHOW_BINARY, "view", "--codepage", "866", WriteRussianFixedLayoutFile(folder)},
                        RussianLines);
}

TEST(FixedLayoutFileOnATerminal, In866ViewedWithoutACodePageShowsItsBytesIn437) {
    const ScratchFolder folder;
    ExpectTerminalShows({SELFSHOW_BINARY, "view", WriteRussianFixedLayoutFile(folder)}, RussianLinesIn437());
}

}  // namespace
}  // namespace selfshow::testing
