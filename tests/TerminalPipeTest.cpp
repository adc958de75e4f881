// Text piped into selfshow on a pseudo-terminal: shown cell for cell as the
// model shows the same piped document, with the keys read from the
// terminal; a pipe that has not ended; and Ctrl-L, which paints every cell
// again, in `selfshow view` and in the native executable.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/PipedText.h"

namespace selfshow::testing {
namespace {

// What the model shows of the bytes piped in, after the keys.
std::unique_ptr<Run> PipedModel(const std::string& piped, const std::string& keys) {
    LoadedDocument loaded;
    std::string error;
    EXPECT_TRUE(LoadPipedDocument(Bytes(piped), BuildSettings{}, loaded, error)) << error;
    return Simulate(std::move(loaded), keys);
}

// A man page's overstrike, colours, a tilde that must stay one, and enough lines to page.
std::string PipedPage() {
    return "N\bNA\bAM\bME\bE\n       cat ~1E \x1b[32mgreen\x1b[0m _\bf_\bi_\bl_\be\n" + NumberedLines(40);
}

struct PipeForm {
    const char* Name;
    const char* Shell;  // run by bash with $0 the tool and $1 the file
};

const PipeForm PipeForms[] = {
    {"a pipe", "cat \"$1\" | \"$0\""},
    {"a dash", "\"$0\" - < \"$1\""},
    {"view and a dash from a pipe", "cat \"$1\" | \"$0\" view -"},
    {"view's options alone before a pipe", "cat \"$1\" | \"$0\" --colour 1F --tabs 8"},
};

TEST(TerminalPipe, PipedTextIsShownAndPagedWithTheTerminalsKeys) {
    const ScratchFolder folder;
    const std::string path = folder.Write("page.txt", PipedPage());
    for (const PipeForm& form : PipeForms) {
        SCOPED_TRACE(form.Name);
        PtyTerminal terminal({"/bin/bash", "-c", form.Shell, SELFSHOW_BINARY, path});
        EXPECT_EQ(SettleUntilModel(terminal, PipedModel(PipedPage(), "")->Pc, Palette::Indexed256), "") << "at start";
        terminal.Send("\x1b[6~");
        EXPECT_EQ(SettleUntilModel(terminal, PipedModel(PipedPage(), "PgDn")->Pc, Palette::Indexed256), "") << "PgDn";
        terminal.Send("\x1b");
        terminal.Wait();
        EXPECT_TRUE(terminal.EndedByItself());
    }
}

// A pipe far larger than one segment, as man bash gives: shown to its end.
TEST(TerminalPipe, APipeLargerThanASegmentIsShownToItsEnd) {
    std::string piped;
    for (int i = 0; i < 12000; ++i) piped += "B\bBo\bol\bld line " + std::to_string(i) + " of a large pipe, ~ and all\n";
    ASSERT_GT(piped.size(), 4u * 65536);
    const ScratchFolder folder;
    const std::string path = folder.Write("large.txt", piped);
    PtyTerminal terminal({"/bin/bash", "-c", "cat \"$1\" | \"$0\"", SELFSHOW_BINARY, path});
    EXPECT_EQ(SettleUntilModel(terminal, PipedModel(piped, "")->Pc, Palette::Indexed256), "") << "at start";
    terminal.Send("\x1b[F");
    EXPECT_EQ(SettleUntilModel(terminal, PipedModel(piped, "End")->Pc, Palette::Indexed256), "") << "End";
    EXPECT_NE(terminal.RowText(23).find("line 11999 of a large pipe"), std::string::npos) << terminal.RowText(23);
    terminal.Send("\x1b");
    terminal.Wait();
    EXPECT_TRUE(terminal.EndedByItself());
}

// Bytes that are no text are shown, and standard error says how they were taken.
TEST(TerminalPipe, BytesThatAreNoTextAreShownWithANote) {
    const std::string piped("bin\0ary \xFF~\n", 11);
    const ScratchFolder folder;
    const std::string path = folder.Write("binary.bin", piped);
    PtyTerminal terminal({"/bin/bash", "-c", "cat \"$1\" | \"$0\"", SELFSHOW_BINARY, path});
    EXPECT_EQ(SettleUntilModel(terminal, PipedModel(piped, "")->Pc, Palette::Indexed256), "");
    EXPECT_NE(terminal.Output().find("standard input is not text (a NUL at byte 3)"), std::string::npos);
    terminal.Send("\x1b");
    terminal.Wait();
    EXPECT_TRUE(terminal.EndedByItself());
}

// The writer keeps the pipe open: the terminal says the pipe has not ended,
// Enter shows what has come, and the note stays on the terminal's screen.
TEST(TerminalPipe, APipeThatHasNotEndedIsShownWhenTheReaderAsks) {
    const ScratchFolder folder;
    const std::string fifo = folder.Path("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int writer = open(fifo.c_str(), O_RDWR | O_CLOEXEC);  // open for both, so that opening does not wait
    ASSERT_GE(writer, 0);
    const std::string came = "first line\nsecond line\n";
    ASSERT_EQ(write(writer, came.data(), came.size()), static_cast<ssize_t>(came.size()));
    PtyTerminal terminal({"/bin/bash", "-c", "\"$0\" - < \"$1\"", SELFSHOW_BINARY, fifo});
    ASSERT_TRUE(terminal.SettleUntil("standard input has not ended; 23 bytes so far")) << terminal.Output();
    terminal.Send("\r");
    EXPECT_EQ(SettleUntilModel(terminal, PipedModel(came, "")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    terminal.Wait();
    EXPECT_TRUE(terminal.EndedByItself());
    EXPECT_NE(terminal.Output().find("standard input had not ended; the 23 bytes that had come are shown"),
              std::string::npos);
    close(writer);
}

// Ctrl-L clears the terminal and paints every cell again; the viewer sees no key.
TEST(TerminalRepaint, CtrlLPaintsEveryCellAgain) {
    const std::string source = "~1ERepainted\n" + NumberedLines(40);
    const ScratchFolder folder;
    const std::string text = folder.Write("repaint.txt", source), native = folder.Path("repaint");
    const std::string build = std::string(SELFSHOW_BINARY) + " build " + text + " --target native -o " + native;
    ASSERT_EQ(std::system(build.c_str()), 0) << build;
    for (const std::vector<std::string>& argv :
         {std::vector<std::string>{SELFSHOW_BINARY, "view", text}, std::vector<std::string>{native}}) {
        SCOPED_TRACE(argv[0]);
        PtyTerminal terminal(argv);
        const auto model = Simulate(source, "Down");
        terminal.Send("\x1b[B");
        ASSERT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256), "");
        const size_t mark = terminal.Output().size();
        terminal.Send("\x0c");
        ASSERT_TRUE(terminal.SettleUntilTrue([&] { return terminal.Output().find("line 22", mark) != std::string::npos; }))
            << "no repaint: " << terminal.Output().substr(mark);
        EXPECT_NE(terminal.Output().find("\x1b[2J", mark), std::string::npos) << "the terminal is not cleared first";
        EXPECT_EQ(CompareWithModel(terminal, model->Pc, Palette::Indexed256), "");
        terminal.Send("\x1b");
        terminal.Wait();
        EXPECT_TRUE(terminal.EndedByItself());
    }
}

}  // namespace
}  // namespace selfshow::testing
