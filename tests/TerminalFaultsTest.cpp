// Faults from outside the viewer in a real terminal: the terminal hanging up
// and files that cannot take the whole document.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>

#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

// --- hang-up ---

struct HangUpCase {
    const char* Name;
    const char* Keys;             // sent before the hang-up
    bool ShrinkFirst;             // the too-small notice is up
    bool Controlling;             // the pty is the controlling terminal
};

const HangUpCase HangUps[] = {
    {"WaitingForAKey", "\x1b[6~", false, false},
    {"AutoScrolling", "\x13", false, false},  // Ctrl-S
    {"InTheSearchField", "fqu", false, false},
    {"ShowingTheTooSmallNotice", "", true, false},
    {"AsTheSessionsLeader", "\x1b[B", false, true},
};

class TerminalHangUp : public ::testing::TestWithParam<HangUpCase> {};

// End of input (read gives 0 or EIO) ends the viewer; a hang-up signal ends it as SIGHUP does.
TEST_P(TerminalHangUp, EndsTheViewerByItself) {
    const HangUpCase& c = GetParam();
    TerminalLook look;
    look.ControllingTerminal = c.Controlling;
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("hangup.txt", NumberedLines(400))}, look);
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send(c.Keys);
    if (c.ShrinkFirst) {
        terminal.Resize(20, 60);
        ASSERT_TRUE(terminal.SettleUntil("at least 80 x 24"));
    }
    terminal.Settle();
    ASSERT_TRUE(terminal.Running());
    terminal.HangUp();
    const int status = terminal.Wait();
    ASSERT_TRUE(terminal.EndedByItself()) << "still running 10 s after the hang-up";
    if (c.Controlling) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), SIGHUP);
    } else {
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(States, TerminalHangUp, ::testing::ValuesIn(HangUps),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- files that fill up ---

struct FullCase {
    const char* Name;
    const char* Shell;   // how the viewer is started: "$0" is the tool, "$@" its arguments
    const char* Target;  // what the T key writes to; empty: a file in the test's folder
};

const FullCase FullFiles[] = {
    {"FullDevice", "exec \"$0\" \"$@\"", "/dev/full"},
    {"FileSizeLimit", "ulimit -f 1; exec \"$0\" \"$@\"", ""},  // 512 bytes of a 2 KB text
};

class TerminalFullFile : public ::testing::TestWithParam<FullCase> {};

TEST_P(TerminalFullFile, TheTKeySaysTheFileWasNotWritten) {
    const FullCase& c = GetParam();
    const std::string source = NumberedLines(200);
    const ScratchFolder folder;
    const std::string target = *c.Target ? c.Target : folder.Path("size-limited.txt");
    PtyTerminal terminal({"/bin/sh", "-c", c.Shell, SELFSHOW_BINARY, "view", folder.Write("full.txt", source)});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("t");
    ASSERT_TRUE(terminal.SettleUntil("ENTER:"));
    terminal.Send(target + "\r");
    ASSERT_TRUE(terminal.SettleUntil("Press any key."));
    EXPECT_EQ(terminal.RowText(7).substr(0, 55), "  The file was not written completely. Press any key.  ");
    ASSERT_TRUE(terminal.Running()) << "a full file must not end the viewer";
    terminal.Send(" ");  // the message takes the key, then the page comes back
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "\"t\" \"out\" Enter")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, TerminalFullFile, ::testing::ValuesIn(FullFiles),
                         [](const auto& info) { return std::string(info.param.Name); });

// A named pipe that nobody reads would swallow the text unseen: the T key
// reports it as a file it could not open.
TEST(TerminalFiles, APipeWithoutAReaderIsNotWritten) {
    const ScratchFolder folder;
    const std::string fifo = folder.Path("no-reader.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("to-fifo.txt", NumberedLines(30))});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("t");
    ASSERT_TRUE(terminal.SettleUntil("ENTER:"));
    terminal.Send(fifo + "\r");
    ASSERT_TRUE(terminal.SettleUntil("Press any key."));
    EXPECT_EQ(terminal.RowText(7).substr(0, 57), "  The file could not be created or opened. Press any key.");
    terminal.Send(" \x1b");
    EXPECT_TRUE(WIFEXITED(terminal.Wait()));
}

// A print spooler that never finishes is waited for a few seconds, then
// stopped and reported; the viewer goes on and Esc still ends it.
TEST(TerminalFiles, ASpoolerThatNeverEndsIsStoppedAndReported) {
    const ScratchFolder folder;
    const std::string spooler = folder.Write("lp", "#!/bin/sh\nexec sleep 1000\n");
    chmod(spooler.c_str(), 0700);
    PtyTerminal terminal({"/usr/bin/env", "PATH=" + folder.Dir() + ":/usr/bin:/bin", SELFSHOW_BINARY, "view",
                          folder.Write("to-printer.txt", NumberedLines(30))});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("t");
    ASSERT_TRUE(terminal.SettleUntil("ENTER:"));
    terminal.Send("lpt1\r");
    ASSERT_TRUE(terminal.SettleUntil("Press any key.")) << "the viewer waits for the spooler for good";
    terminal.Send(" \x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(terminal.Output().find("the print spooler did not finish within 5 seconds"), std::string::npos);
}

}  // namespace
}  // namespace selfshow::testing
