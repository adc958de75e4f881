// Faults from outside the viewer in a real terminal: the terminal hanging up,
// files that cannot take the whole document, and what the T key never writes over.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

// T, then NAME and Enter at its prompt; false when the prompt never came.
[[nodiscard]] bool AnswerTheWritePrompt(PtyTerminal& terminal, const std::string& name) {
    terminal.Send("t");
    if (!terminal.SettleUntil("ENTER:")) return false;
    terminal.Send(name + "\r");
    return true;
}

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
    ASSERT_TRUE(AnswerTheWritePrompt(terminal, target));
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

// A named pipe that nobody reads would swallow the text unseen, and one read
// by someone is not a file: the T key reports it as one it could not open.
TEST(TerminalFiles, APipeWithoutAReaderIsNotWritten) {
    const ScratchFolder folder;
    const std::string fifo = folder.Path("no-reader.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("to-fifo.txt", NumberedLines(30))});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    ASSERT_TRUE(AnswerTheWritePrompt(terminal, fifo));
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
    ASSERT_TRUE(AnswerTheWritePrompt(terminal, "lpt1"));
    ASSERT_TRUE(terminal.SettleUntil("Press any key.")) << "the viewer waits for the spooler for good";
    terminal.Send(" \x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(terminal.Output().find("the print spooler did not finish within 5 seconds"), std::string::npos);
}


// --- what the T key never writes over ---

// The whole folder's names: a refused or failed write leaves no temporary file behind.
std::string FolderNames(const ScratchFolder& folder) {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Dir()))
        names += entry.path().filename().string() + " ";
    return names;
}

struct RefusedTarget {
    const char* Name;
    // Makes the target in the folder, beside the viewed file; its path.
    std::string (*Make)(const ScratchFolder& folder, const std::string& viewed);
    const char* Reason;  // what the status line says after the target's name
};

const RefusedTarget RefusedTargets[] = {
    {"TheViewedFile", [](const ScratchFolder&, const std::string& viewed) { return viewed; },
     "is the document being viewed"},
    {"AHardLinkToTheViewedFile",
     [](const ScratchFolder& f, const std::string& viewed) {
         EXPECT_EQ(link(viewed.c_str(), f.Path("alias.txt").c_str()), 0);
         return f.Path("alias.txt");
     },
     "is the document being viewed"},
    {"ASymbolicLink",
     [](const ScratchFolder& f, const std::string&) {
         f.Write("kept.txt", "kept");
         EXPECT_EQ(symlink(f.Path("kept.txt").c_str(), f.Path("link.txt").c_str()), 0);
         return f.Path("link.txt");
     },
     "is a symbolic link"},
    {"TheTerminal", [](const ScratchFolder&, const std::string&) { return std::string("/dev/tty"); }, "is a device"},
    {"ACharacterDevice", [](const ScratchFolder&, const std::string&) { return std::string("/dev/null"); },
     "is a device"},
    {"AFullDevice", [](const ScratchFolder&, const std::string&) { return std::string("/dev/full"); }, "is a device"},
    {"ADirectory", [](const ScratchFolder& f, const std::string&) { return f.Dir(); }, "is a directory"},
    {"ANamedPipeWithAReader",
     [](const ScratchFolder& f, const std::string&) {
         EXPECT_EQ(mkfifo(f.Path("pipe").c_str(), 0600), 0);
         return f.Path("pipe");
     },
     "is a named pipe"},
};

class TerminalRefusedTarget : public ::testing::TestWithParam<RefusedTarget> {};

// Each is refused with its reason on the status line, and nothing is written:
// the viewed file, what a link names, the terminal and the pipe get no byte.
TEST_P(TerminalRefusedTarget, TheTKeySaysWhyAndWritesNothing) {
    const RefusedTarget& c = GetParam();
    const ScratchFolder folder;
    // A document with a terminal's retitling sequence in it: it must never reach the terminal raw.
    const std::string source = "The title \x1b]0;retitled\x07 stays\n" + NumberedLines(30);
    const std::string viewed = folder.Write("viewed.txt", source);
    const std::string target = c.Make(folder, viewed);
    const int reader = open(folder.Path("pipe").c_str(), O_RDONLY | O_NONBLOCK);  // the pipe's, where there is one
    const std::string before = FolderNames(folder);
    PtyTerminal terminal({SELFSHOW_BINARY, "view", viewed});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    ASSERT_TRUE(AnswerTheWritePrompt(terminal, target));
    ASSERT_TRUE(terminal.SettleUntil("Press any key."));
    EXPECT_EQ(terminal.RowText(7).substr(0, 57), "  The file could not be created or opened. Press any key.");
    const std::string status = terminal.RowText(24);
    const std::string name = target.substr(target.find_last_of('/') + 1);
    EXPECT_EQ(status.substr(0, name.size()), name) << status;
    EXPECT_NE(status.find(std::string(": ") + c.Reason + "; nothing written"), std::string::npos) << status;
    terminal.Send(" ");  // the message takes the key, then the page and its status line come back
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    EXPECT_TRUE(WIFEXITED(terminal.Wait()));
    EXPECT_EQ(ReadText(viewed), source) << "the viewed file is as it was";
    EXPECT_EQ(terminal.Output().find("\x1b]0;retitled"), std::string::npos) << "the document's bytes reached the terminal";
    EXPECT_EQ(FolderNames(folder), before) << "no file made or left";
    if (std::string(c.Name) == "ASymbolicLink") {
        EXPECT_EQ(ReadText(folder.Path("kept.txt")), "kept");
    }
    if (reader >= 0) {
        char byte = 0;
        EXPECT_LE(read(reader, &byte, 1), 0) << "bytes came through the pipe";
        close(reader);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, TerminalRefusedTarget, ::testing::ValuesIn(RefusedTargets),
                         [](const auto& info) { return std::string(info.param.Name); });

// A file that exists is replaced whole: a new file renamed over it, with the
// old file's permission bits; a write that fails leaves the old file as it was.
TEST(TerminalFiles, TheTKeyReplacesAFileWholeKeepingItsPermissions) {
    const ScratchFolder folder;
    const std::string source = NumberedLines(200);
    const std::string viewed = folder.Write("whole.txt", source);
    const std::string target = folder.Write("replaced.txt", "old contents");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    struct stat old {};
    ASSERT_EQ(stat(target.c_str(), &old), 0);
    {
        PtyTerminal terminal({"/bin/sh", "-c", "umask 077; exec \"$0\" view \"$1\"", SELFSHOW_BINARY, viewed});
        ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
        ASSERT_TRUE(AnswerTheWritePrompt(terminal, target));
        terminal.SettleUntilTrue([&] { return ReadText(target) != "old contents"; });
        terminal.Send("\x1b");
        terminal.Wait();
    }
    struct stat now {};
    ASSERT_EQ(stat(target.c_str(), &now), 0);
    EXPECT_EQ(now.st_mode & 07777, 0640u);
    EXPECT_NE(now.st_ino, old.st_ino) << "written in place, not renamed over";
    EXPECT_EQ(ReadText(target).size(), source.size() + 200) << "every line, with CR LF";

    // 512 bytes allowed of a text of some 2 KB: the old file stays.
    WriteText(target, "old contents");
    PtyTerminal limited({"/bin/sh", "-c", "ulimit -f 1; exec \"$0\" view \"$1\"", SELFSHOW_BINARY, viewed});
    ASSERT_TRUE(limited.SettleUntil("Row=0001"));
    limited.Send("t");
    ASSERT_TRUE(limited.SettleUntil("ENTER:"));
    limited.Send(target + "\r");
    ASSERT_TRUE(limited.SettleUntil("Press any key."));
    EXPECT_EQ(limited.RowText(7).substr(0, 53), "  The file was not written completely. Press any key.");
    EXPECT_NE(limited.RowText(24).find("; nothing written"), std::string::npos) << limited.RowText(24);
    limited.Send(" \x1b");
    limited.Wait();
    EXPECT_EQ(ReadText(target), "old contents");
    EXPECT_EQ(FolderNames(folder).find(".selfshow-"), std::string::npos) << FolderNames(folder);
}

}  // namespace
}  // namespace selfshow::testing
