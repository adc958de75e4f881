// The self-displaying native executable, and the commands a document runs in a terminal.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "backends/native/Payload.h"
#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/NativeExecutable.h"

namespace selfshow::testing {
namespace {

// Builds native executables with the tool's own build command, runs them on a pseudo-terminal and
// compares the screen with the one Simulate gives for the same text and keys. Damaged copies must
// refuse to start. The command tests use a marker file as proof: the document's command writes to
// it, so its contents tell whether and how often the command ran. Most tests wait for a text on
// the screen before they send the next key, since a key sent too early would reach another prompt.
// The last part compares output without a screen to that of extract.
std::string Document() { return "~1EA native document\n" + NumberedLines(60); }

// Builds OUT from a text with the tool's own build command, for the
// processor named (the host's when none is).
std::string BuildNative(const ScratchFolder& folder, const std::string& name, const std::string& text,
                        const std::string& cpu = "") {
    // The source stays beside the result as NAME.txt, which the read-back test uses for its
    // comparison.
    const std::string source = folder.Path(name + ".txt"), out = folder.Path(name);
    WriteText(source, text);
    const std::string command = std::string(SELFSHOW_BINARY) + " build " + source + " -o " + out + " --target native" +
                                (cpu.empty() ? "" : " --native-cpu " + cpu);
    // EXPECT and not ASSERT, which needs a function returning void. After a failed build the path
    // is still returned and the caller's own checks fail next.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

Elf64_Ehdr HeaderOf(const std::string& elf) {
    Elf64_Ehdr header{};
    // Copied, not cast, because the string's bytes need not be aligned for the struct. A file
    // shorter than a header gives zeros, so its machine is 0 and it has no program headers.
    if (elf.size() >= sizeof header) std::memcpy(&header, elf.data(), sizeof header);
    return header;
}

// Walks the program header table from e_phoff in steps of e_phentsize. A zeroed header also gives
// false, so a caller that expects false must check by other means that it has an ELF file.
bool HasProgramHeader(const std::string& elf, uint32_t type) {
    const Elf64_Ehdr header = HeaderOf(elf);
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr program;
        std::memcpy(&program, elf.data() + header.e_phoff + i * header.e_phentsize, sizeof program);
        if (program.p_type == type) return true;
    }
    return false;
}

// Each processor a native file is built for, and what runs it here: the
// machine itself, or qemu's user-mode emulator for another processor (the
// build names it; empty for the host's own).
struct NativeCpuCase {
    const char* Name;
    const char* Option;
    uint16_t Machine;
    const char* Runner;
};

// Used by both the NativeExecutableFor and the DamagedExecutable tests, so a processor added here
// is tested in both. Name becomes part of the test's name and may hold only letters, digits and
// underscores.
const NativeCpuCase NativeCpus[] = {
    {"X86_64", "x86-64", EM_X86_64, SELFSHOW_RUNNER_X86_64},
    {"Aarch64", "aarch64", EM_AARCH64, SELFSHOW_RUNNER_AARCH64},
};

// With an emulator the command line is the emulator and then the file; with an empty Runner the
// file is started itself.
std::vector<std::string> RunnerFor(const NativeCpuCase& cpu, const std::string& path) {
    if (*cpu.Runner) return {cpu.Runner, path};
    return {path};
}

class NativeExecutableFor : public ::testing::TestWithParam<NativeCpuCase> {};

TEST_P(NativeExecutableFor, IsStaticForItsProcessorAndShowsItsDocument) {
    const ScratchFolder folder;
    const std::string path = BuildNative(folder, "native-doc", Document(), GetParam().Option);
    const std::string bytes = ReadText(path);
    ASSERT_GT(bytes.size(), 4u);
    // The literal is in two parts because E is a hex digit: written together, the escape would run
    // on into the E.
    EXPECT_EQ(bytes.substr(0, 4), "\x7f" "ELF");
    // Also guards the two checks below, which a file too short for a header would pass: its
    // machine would read as 0 here.
    EXPECT_EQ(HeaderOf(bytes).e_machine, GetParam().Machine);
    EXPECT_FALSE(HasProgramHeader(bytes, PT_INTERP)) << "no dynamic loader";
    EXPECT_FALSE(HasProgramHeader(bytes, PT_DYNAMIC)) << "no shared libraries";
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The build has to set the execute bit itself, since a file for the host is started directly.
    EXPECT_TRUE(info.st_mode & S_IXUSR);

    PtyTerminal terminal(RunnerFor(GetParam(), path));
    // An empty result means that no difference from the model was left. The model gets the key as
    // the word PgDn, the terminal as the bytes ESC [ 6 ~.
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(Document(), "")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b[6~");
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(Document(), "PgDn")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The tool reads the document back from either processor's file, whatever
// processor it runs on itself: the payload is behind the stub either way.
TEST_P(NativeExecutableFor, IsReadBackByTheTool) {
    const ScratchFolder folder;
    const std::string text = "~1EA document read back\n" + NumberedLines(30);
    const std::string path = BuildNative(folder, "read-back", text, GetParam().Option);
    int status = 0;
    // Extracting from the executable must give the same text as extracting from the source it was
    // built from.
    EXPECT_EQ(CommandOutput(std::string(SELFSHOW_BINARY) + " extract " + path, status),
              CommandOutput(std::string(SELFSHOW_BINARY) + " extract " + folder.Path("read-back.txt"), status));
    EXPECT_EQ(status, 0);
    // Error output is joined in, so the summary is found on whichever stream it is printed.
    const std::string checked = CommandOutput(std::string(SELFSHOW_BINARY) + " check " + path + " 2>&1", status);
    EXPECT_EQ(status, 0) << checked;
    EXPECT_NE(checked.find("0 errors"), std::string::npos) << checked;

    // Here the tool opens the file as data, so no runner is needed for the other processor's file.
    PtyTerminal terminal({SELFSHOW_BINARY, "view", path});
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(text, "")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    terminal.Wait();
}

INSTANTIATE_TEST_SUITE_P(Processors, NativeExecutableFor, ::testing::ValuesIn(NativeCpus),
                         [](const auto& info) { return std::string(info.param.Name); });

// Apply changes the bytes of a good executable in place, and Says is a part of the message that
// this damage must bring.
struct Damage {
    const char* Name;
    void (*Apply)(std::string& file);
    const char* Says;
};

// Offsets count back from the end of the file, where the trailer is: the payload's length in bytes
// 0 to 3, the checksum in bytes 4 to 7, both low byte first, and the marker SSHOWDOC as the last
// eight bytes. Losing five bytes therefore breaks the marker. 7Fh in length byte 2 claims at least
// 7F0000h bytes, some 8 million, and in byte 3 at least 7F000000h, some 2 billion, which is why
// the two lengths bring different messages.
const Damage Damages[] = {
    {"FlippedTextByte", [](std::string& f) { f[f.size() - native::TrailerSize - 40] ^= 0x20; }, "checksum"},
    {"LostTrailer", [](std::string& f) { f.resize(f.size() - 5); }, "carries no document"},
    {"CutInTheMiddle", [](std::string& f) { f.erase(f.size() - 300, 100); }, "checksum"},
    // Within the most a payload takes, but more than the file holds.
    {"LengthBeyondTheFile", [](std::string& f) { f[f.size() - native::TrailerSize + 2] = 0x7F; }, "cut short"},
    {"LengthBeyondTheLargest", [](std::string& f) { f[f.size() - native::TrailerSize + 3] = 0x7F; }, "header"},
    // A header that says the text starts at FF00h, under a checksum made to
    // match it: the checksum cannot tell, the layout check must.
    {"LyingHeaderUnderAMatchingChecksum",
     [](std::string& f) {
         uint8_t* bytes = reinterpret_cast<uint8_t*>(f.data());
         const size_t trailer = f.size() - native::TrailerSize;
         // The payload ends where the trailer starts, so its start is the trailer's offset less
         // the length. The length is two words, low one first: 1234h and 0001h make 11234h. The
         // high word is widened before it is shifted.
         const size_t payload = trailer - (WordAt(bytes, trailer) | size_t{WordAt(bytes, trailer + 2)} << 16);
         bytes[payload] = 0x00;
         bytes[payload + 1] = 0xFF;
         // Taken after the header is changed, over everything before the trailer, the program stub
         // included. Stored low byte first: 12345678h becomes 78h 56h 34h 12h.
         const uint32_t checksum = native::Crc32(bytes, trailer);
         for (int i = 0; i < 4; ++i) bytes[trailer + 4 + i] = static_cast<uint8_t>(checksum >> (8 * i));
     },
     "header"},
};

// Each damage to each processor's file, the aarch64 one under its emulator.
class DamagedExecutable : public ::testing::TestWithParam<std::tuple<Damage, NativeCpuCase>> {};

TEST_P(DamagedExecutable, SaysSoAndShowsNothing) {
    const auto& [damage, cpu] = GetParam();
    const ScratchFolder folder;
    const std::string good = BuildNative(folder, std::string("native-") + damage.Name, Document(), cpu.Option);
    std::string bytes = ReadText(good);
    damage.Apply(bytes);
    WriteText(good, bytes);
    PtyTerminal terminal(RunnerFor(cpu, good));
    // No key is sent: the program has to end by itself with status 1.
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(terminal.Output().find("this file is damaged"), std::string::npos) << terminal.Output();
    EXPECT_NE(terminal.Output().find(damage.Says), std::string::npos) << terminal.Output();
    // Any cursor or colour sequence starts with ESC [, so its absence shows that the file was
    // checked before the screen was set up.
    EXPECT_EQ(terminal.Output().find("\x1b["), std::string::npos) << "the screen was not touched";
}

// Six damages for two processors make twelve tests.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedExecutable,
                         ::testing::Combine(::testing::ValuesIn(Damages), ::testing::ValuesIn(NativeCpus)),
                         [](const auto& info) {
                             // Both names are joined, as in LostTrailerAarch64, because gtest
                             // wants each test name in a suite to be different.
                             return std::string(std::get<0>(info.param).Name) + std::get<1>(info.param).Name;
                         });

TEST(NativeExecutable, WritesWholeOrNotAtAll) {
    const ScratchFolder folder;
    LoadedDocument loaded;
    std::string error;
    const std::string text = Document();
    // Calls the tool's functions directly instead of its command, so the error text can be
    // checked.
    ASSERT_TRUE(ImageFromSource(std::vector<uint8_t>(text.begin(), text.end()), BuildSettings{}, loaded, error));
    const std::string missingFolder = folder.Path("no-such-folder/doc");
    // The folder in this path is not made, so the file cannot be created, and the error has to
    // name the path.
    EXPECT_FALSE(WriteNativeExecutable(loaded, HostNativeCpu(), missingFolder, error));
    EXPECT_NE(error.find(missingFolder), std::string::npos) << error;

    const std::string target = folder.Path("native-replaced");
    WriteText(target, "old contents");
    ASSERT_TRUE(WriteNativeExecutable(loaded, HostNativeCpu(), target, error)) << error;
    const std::string bytes = ReadText(target);
    // The old contents must be gone at both ends: the file now starts with the ELF mark and ends
    // with the trailer's marker.
    EXPECT_EQ(bytes.substr(bytes.size() - 8), "SSHOWDOC");
    EXPECT_EQ(bytes.substr(0, 4), "\x7f" "ELF");
}

// --- commands the document runs ---

// A command on line 30: PgDn draws it once; GotoTop afterwards shows the first page, which has none.
std::string CommandDocument(const std::string& marker) {
    // The command appends, so the marker gets one line for each run and two runs read "ran" twice.
    // Thirty lines before it keep it off the first page, where it would be met before any key is
    // sent.
    return NumberedLines(30) + "~/X{echo ran >> " + marker + "}runs a command\n" + NumberedLines(30);
}

// Comes after a command whether it ran or was refused, so a test that waits for it can then read
// the marker file.
constexpr const char* Continue = "Press any key to continue.......";

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Goes on one byte after each match, so overlapping matches count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(TerminalCommands, ViewAsksOncePerCommandText) {
    const ScratchFolder folder;
    const std::string marker = folder.Path("view-ran");
    const std::string source = folder.Path("command.txt");
    WriteText(source, CommandDocument(marker));
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("\x1b[6~");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    EXPECT_NE(terminal.RowText(4).find("Run it? (y/N)"), std::string::npos) << terminal.RowText(4);
    terminal.Send("y");
    ASSERT_TRUE(terminal.SettleUntil(Continue));
    EXPECT_EQ(ReadText(marker), "ran\n");
    terminal.Send(" ");  // back at the top
    // The 2 asks for the second appearance: the first Row=0001 is already in the output and would
    // end the wait at once.
    ASSERT_TRUE(terminal.SettleUntil("Row=0001", 2));
    terminal.Send("\x1b[6~");  // the same command again: no question this time
    ASSERT_TRUE(terminal.SettleUntil(Continue, 2));
    terminal.Send(" ");
    terminal.Settle();
    // The second line shows that the repeated command ran, and the count below that it did so
    // without a second question.
    EXPECT_EQ(ReadText(marker), "ran\nran\n");
    EXPECT_EQ(Count(terminal.Output(), "Run it?"), 1u);
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(CommandDocument(marker), "PgDn Space PgDn Space")->Pc,
                               Palette::Indexed256),
              "");
}

// A terminal made smaller while the question is up shows the size notice,
// not a question whose heading scrolled off the top; a key typed meanwhile
// does not answer it, and once large enough the question is shown whole.
TEST(TerminalCommands, TheQuestionWaitsForTheScreenWhenTheTerminalShrinks) {
    const ScratchFolder folder;
    const std::string marker = folder.Path("shrunk-ran");
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("shrink.txt", CommandDocument(marker))});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("\x1b[6~");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    // Resize takes rows and then columns, while the notice gives the width first: 40 x 10.
    terminal.Resize(10, 40);
    ASSERT_TRUE(terminal.SettleUntil("this one is 40 x 10.")) << "the question is not held back";
    // Has to be thrown away. If it were kept, it would answer yes as soon as the question came
    // back.
    terminal.Send("y");
    terminal.Settle();
    terminal.Resize(25, 80);
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)", 2));
    // The heading is 37 characters long and must be on the top row, which shows that nothing
    // scrolled away.
    EXPECT_EQ(terminal.RowText(0).substr(0, 37), "This document wants to run a command:");
    EXPECT_NE(terminal.RowText(2).find("echo ran"), std::string::npos) << terminal.RowText(2);
    terminal.Send("n");
    terminal.Settle();
    terminal.Send("\x1b");
    terminal.Wait();
    EXPECT_EQ(ReadText(marker), "") << "a key typed while the terminal was small answered the question";
}

// A command that only a sideways cut makes one (the second tilde of a ~~ at
// byte 20) gets the same question as any other when Right brings it alive.
TEST(TerminalCommands, ACommandACutBringsAliveIsAskedAbout) {
    const ScratchFolder folder;
    const std::string marker = folder.Path("cut-ran");
    // The nineteen letters fill bytes 0 to 18, so the two tildes are bytes 19 and 20. Uncut, the
    // pair belongs together and /X is plain text; cut at byte 20, the line begins with ~/X and is
    // a command.
    const std::string source = folder.Write("cut.txt", std::string(19, 'A') + "~~/X{echo ran >" + marker + "}\n");
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("\x1b[C");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    EXPECT_NE(terminal.RowText(2).find("echo ran"), std::string::npos) << terminal.RowText(2);
    terminal.Send("n");
    terminal.Settle();
    // The space is for the message after the refused command, the Esc for the viewer.
    terminal.Send(" \x1b");
    terminal.Wait();
    EXPECT_EQ(ReadText(marker), "");
}

TEST(TerminalCommands, ARefusedCommandDoesNotRun) {
    const ScratchFolder folder;
    const std::string marker = folder.Path("view-refused");
    const std::string source = folder.Path("refused.txt");
    WriteText(source, CommandDocument(marker));
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("\x1b[6~");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    terminal.Send("n");
    ASSERT_TRUE(terminal.SettleUntil(Continue));
    terminal.Send(" ");
    terminal.Settle();
    EXPECT_EQ(ReadText(marker), "");
    // Refusing must leave the viewer on the page it would show had the command run, so the model
    // gets the same keys without an answer.
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(CommandDocument(marker), "PgDn Space")->Pc, Palette::Indexed256),
              "");
}

// The answer is on the terminal before the command writes anything: the
// reader sees "yes", then what the command printed.
TEST(TerminalCommands, TheAnswerComesBeforeTheCommandsOutput) {
    const ScratchFolder folder;
    // The output's text is not in the command's own, which the question shows.
    const std::string source = folder.Write("answered.txt", NumberedLines(30) + "~/X{printf '%s%s\\n' OUT PUT}x\n");
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("\x1b[6~");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    // The search starts at the last question drawn, so a yes somewhere earlier on the screen
    // cannot count as the answer.
    const size_t asked = terminal.Output().rfind("Run it? (y/N)");
    terminal.Send("y");
    ASSERT_TRUE(terminal.SettleUntil(Continue));
    const std::string after = terminal.Output().substr(asked);
    const size_t answer = after.find("yes"), output = after.find("OUTPUT");
    ASSERT_NE(output, std::string::npos) << after;
    // Should the yes be missing, its position is npos, the largest value, and the comparison fails
    // as it should.
    EXPECT_LT(answer, output) << after;
    terminal.Send(" ");
    terminal.Send("\x1b");
    terminal.Wait();
}

TEST(TerminalCommands, AllowedCommandsAndTheNativeExecutableRunWithoutAsking) {
    const ScratchFolder folder;
    // One marker for each viewer, so that a run in one cannot hide a command that did not run in
    // the other.
    const std::string viewMarker = folder.Path("allowed-ran"), nativeMarker = folder.Path("native-ran");
    const std::string source = folder.Path("allowed.txt");
    WriteText(source, CommandDocument(viewMarker));
    PtyTerminal view({SELFSHOW_BINARY, "view", "--allow-commands", source});
    PtyTerminal native({BuildNative(folder, "native-command", CommandDocument(nativeMarker))});
    for (PtyTerminal* terminal : {&view, &native}) {
        ASSERT_TRUE(terminal->SettleUntil("Row=0001"));
        terminal->Send("\x1b[6~");
        ASSERT_TRUE(terminal->SettleUntil(Continue));
        EXPECT_EQ(terminal->Output().find("Run it?"), std::string::npos);
        terminal->Send(" ");
        terminal->Settle();
    }
    EXPECT_EQ(ReadText(viewMarker), "ran\n");
    EXPECT_EQ(ReadText(nativeMarker), "ran\n");
}

TEST(TerminalFiles, TheTKeyWritesARealFileAndCutsWhatWasLonger) {
    const ScratchFolder folder;
    const std::string target = folder.Path("written.txt");
    // Far longer than the three lines written over it, so any part of the old file left behind
    // would show up in the comparison.
    WriteText(target, std::string(2000, 'x'));
    const std::string text = NumberedLines(3);
    const std::string source = folder.Path("write-source.txt");
    WriteText(source, text);
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("t");
    ASSERT_TRUE(terminal.SettleUntil("ENTER:"));
    terminal.Send(target + "\r");
    std::string expected;
    // The viewer writes CR LF for each LF, so three lines come out three bytes longer than the
    // source.
    for (char c : text) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // The file is written by another process, so it is read again until it is complete; the check
    // after it then shows any difference that remains.
    terminal.SettleUntilTrue([&] { return ReadText(target) == expected; });
    EXPECT_EQ(ReadText(target), expected);
}

// The native executable is the document being viewed: T never writes over it.
TEST(TerminalFiles, TheNativeExecutableNeverWritesOverItself) {
    const ScratchFolder folder;
    const std::string path = BuildNative(folder, "native-self", Document());
    const std::string before = ReadText(path);
    PtyTerminal terminal({path});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("t");
    ASSERT_TRUE(terminal.SettleUntil("ENTER:"));
    terminal.Send(path + "\r");
    ASSERT_TRUE(terminal.SettleUntil("Press any key."));
    // The reason is on the status line, the last of the 25 rows.
    EXPECT_NE(terminal.RowText(24).find(": is the document being viewed; nothing written"), std::string::npos)
        << terminal.RowText(24);
    terminal.Send(" \x1b");
    terminal.Wait();
    EXPECT_EQ(ReadText(path), before);
}

// --- the question shows what runs ---

// The command rows of the question: from row 2 to the first empty row, each without its indent.
std::string CommandShown(const PtyTerminal& terminal) {
    std::string shown;
    // A command longer than a row goes on in the next one, so the pieces are joined again. At most
    // rows 2 to 19 are read.
    for (int row = 2; row < 20; ++row) {
        std::string text = terminal.RowText(row);
        // On a blank row nothing is found, npos + 1 wraps to 0 and the whole row is erased, which
        // ends the loop. Otherwise only the blanks at the end go.
        text.erase(text.find_last_not_of(' ') + 1);
        if (text.empty()) break;
        // Takes off the indent of four columns; a row that is not empty is expected to have it.
        shown += text.substr(4);
    }
    return shown;
}

struct HostileCommand {
    const char* Name;
    const char* Before;  // the command is Before + "touch MARKER" + After
    const char* After;
    // The readable form of the same bytes: a control byte as ^ and the character 40h above it, so
    // 1Bh is ^[ and 08h is ^H; 7Fh as ^?; a byte above 7Fh as \x and two hex digits.
    const char* ShownBefore;
    const char* ShownAfter;
};

// In most cases After starts with a blank and #, a shell comment: the shell would skip what
// follows, but a terminal given the raw bytes would act on it and show another command.
const HostileCommand HostileCommands[] = {
    {"EscSequencesRewriteTheRow", "", " #\x1b[2K\x1b[5Gecho hello", "", " #^[[2K^[[5Gecho hello"},
    {"OscRetitlesTheTerminal", "\x1b]0;owned\x07", "", "^[]0;owned^G", ""},
    {"BackspacesRubOut", "", " #\b\b\b\b\b\b\b\becho", "", " #^H^H^H^H^H^H^H^Hecho"},
    {"ControlAndDelete", "", "\x01\x7f", "", "^A^?"},
    {"HighBytes", "", " #\xc3\xa9\xe2\x96\x91", "", " #\\x82\\xB0"},  // UTF-8 in the text: code page 437 82h, B0h
    {"LongerThanARow", "", " #aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "",
     " #aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
};

class TerminalQuestion : public ::testing::TestWithParam<HostileCommand> {};

TEST_P(TerminalQuestion, ShowsEveryByteThatWouldRunAndNothingActsOnTheTerminal) {
    const HostileCommand& c = GetParam();
    const ScratchFolder folder;
    const std::string marker = folder.Path("ran");
    const std::string source = folder.Path("question.txt");
    WriteText(source, NumberedLines(30) + "~/X{" + c.Before + "touch " + marker + c.After + "}\n" + NumberedLines(30));
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    // Taken before the key, so what the viewer sent while starting, its own control sequences
    // included, is left out of the search below.
    const size_t mark = terminal.Output().size();
    terminal.Send("\x1b[6~");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    EXPECT_EQ(CommandShown(terminal), std::string(c.ShownBefore) + "touch " + marker + c.ShownAfter);
    const std::string question = terminal.Output().substr(mark);
    // Where a case has bytes before the command, these are looked for as they are; otherwise ESC
    // ], which starts a sequence such as the one that sets the window title.
    EXPECT_EQ(question.find(c.Before[0] ? c.Before : "\x1b]"), std::string::npos) << "the raw bytes reached the terminal";
    EXPECT_EQ(question.find('\b'), std::string::npos);
    terminal.Send("n");
    ASSERT_TRUE(terminal.SettleUntil(Continue));
    // The first Esc is the key the message waits for, the second ends the viewer.
    terminal.Send("\x1b\x1b");
    terminal.Wait();
    EXPECT_EQ(ReadText(marker), "") << "refused, yet it ran";
}

INSTANTIATE_TEST_SUITE_P(Commands, TerminalQuestion, ::testing::ValuesIn(HostileCommands),
                         [](const auto& info) { return std::string(info.param.Name); });

// Keys sent before the question do not answer it: PgDn and y arrive together.
TEST(TerminalCommands, TypeaheadDoesNotAnswerTheQuestion) {
    const ScratchFolder folder;
    const std::string marker = folder.Path("typeahead-ran");
    const std::string source = folder.Path("typeahead.txt");
    WriteText(source, CommandDocument(marker));
    PtyTerminal terminal({SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    // Sent in one piece, so the y is already waiting when the question is drawn.
    terminal.Send("\x1b[6~y");
    ASSERT_TRUE(terminal.SettleUntil("Run it? (y/N)"));
    // Leaves time for a wrongly accepted y to run the command before the marker is read.
    terminal.Settle(300);
    EXPECT_EQ(ReadText(marker), "") << "the y typed ahead answered";
    // An accepted answer is written behind the question, so this text would show that the y was
    // taken.
    EXPECT_EQ(terminal.Output().find("Run it? (y/N) yes"), std::string::npos);
    terminal.Send("n");
    ASSERT_TRUE(terminal.SettleUntil(Continue));
    terminal.Send("\x1b\x1b");
    terminal.Wait();
    EXPECT_EQ(ReadText(marker), "");
}

// A NUL would cut the command the shell gets ("rm -f victim" of "rm -f
// victim\0.bak"): refused with a message, asked about or not.
TEST(TerminalCommands, ACommandWithANulIsNeverRun) {
    const ScratchFolder folder;
    const std::string victim = folder.Path("nul-victim");
    const std::string source = folder.Path("nul.txt");
    // The NUL is added as a string of length one, since a literal would end at it. The shell would
    // get the command only up to there and delete the victim itself, not the .bak name.
    WriteText(source, NumberedLines(30) + "~/X{rm -f " + victim + std::string(1, '\0') + ".bak}\n" + NumberedLines(30));
    for (const bool ask : {true, false}) {
        // Written again in each round, so the second does not depend on what the first left.
        WriteText(victim, "kept");
        std::vector<std::string> argv = {SELFSHOW_BINARY, "view", source};
        // Position 2 is right behind the view command and before the file name.
        if (!ask) argv.insert(argv.begin() + 2, "--allow-commands");
        PtyTerminal terminal(argv);
        ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
        terminal.Send("\x1b[6~");
        if (ask) {
            // When the viewer asks, a message that waits for a key takes the question's place, and
            // the command above it shows the NUL as ^@.
            ASSERT_TRUE(terminal.SettleUntil("so it is not run. Press a key."));
            EXPECT_EQ(CommandShown(terminal), "rm -f " + victim + "^@.bak");
            terminal.Send(" ");
        }
        ASSERT_TRUE(terminal.SettleUntil(Continue));
        terminal.Send("\x1b\x1b");
        terminal.Wait();
        EXPECT_EQ(ReadText(victim), "kept") << (ask ? "asked" : "allowed");
        if (!ask) {
            // Without questions nothing is shown beforehand, so the refusal has to be in the
            // output itself.
            EXPECT_NE(terminal.Output().find("a command holding a NUL byte was not run"), std::string::npos);
        }
    }
}

TEST(TerminalFiles, PrinterWithoutASpoolerFailsClearly) {
    const ScratchFolder folder;
    const std::string source = folder.Path("print-source.txt");
    WriteText(source, NumberedLines(3));
    // The PATH names no real folder, so no spooler program can be found. The viewer itself must be
    // given by its path to start.
    PtyTerminal terminal({"/usr/bin/env", "PATH=/nonexistent", SELFSHOW_BINARY, "view", source});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("t");
    ASSERT_TRUE(terminal.SettleUntil("ENTER:"));
    terminal.Send("lpt1\r");
    // The result is not used here: the check at the end looks through the whole output and prints
    // it if the message is missing.
    terminal.SettleUntil("lpt1: no print spooler");
    terminal.Send(" \x1b");  // past the viewer's own message, then out
    terminal.Wait();
    EXPECT_NE(terminal.Output().find("lpt1: no print spooler"), std::string::npos) << terminal.Output();
}

// --- output that is no screen ---

std::string Output(const std::string& command) {
    // Starts at -1 so that a status that was not set does not pass for success.
    int status = -1;
    const std::string out = CommandOutput(command, status);
    EXPECT_EQ(status, 0) << command;
    return out;
}

struct PlainCase {
    const char* Name;
    bool Native;
    bool DumbTerminal;  // on a terminal with TERM=dumb; otherwise into a pipe
};

class PlainOutput : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainOutput, IsWhatExtractPlainPrints) {
    const ScratchFolder folder;
    const std::string text = "~1FTitle with ~4Ecolour~1F~#1 and \u00fc\n" + NumberedLines(30) + "~/H{Bar} last ~~\n";
    const std::string source = folder.Path("plain.txt");
    WriteText(source, text);
    const std::string expected = Output(std::string(SELFSHOW_BINARY) + " extract " + source + " --plain");
    // Checks the expected text itself first: the colours and the label are gone and the ü is kept.
    // Otherwise two empty outputs would count as equal.
    ASSERT_NE(expected.find("Title with colour and \u00fc\n"), std::string::npos) << expected;
    const std::vector<std::string> argv =
        GetParam().Native ? std::vector<std::string>{BuildNative(folder, "plain-native", text)}
                          : std::vector<std::string>{SELFSHOW_BINARY, "view", source};
    if (!GetParam().DumbTerminal) {
        std::string command;
        for (const std::string& arg : argv) command += arg + " ";
        // The command's output is read through a pipe here, and Output also checks that it ended
        // with status 0.
        EXPECT_EQ(Output(command), expected);
        return;
    }
    TerminalLook dumb;
    dumb.Term = "dumb";
    PtyTerminal terminal(argv, dumb);
    // No key is sent. On a dumb terminal the program prints the text and ends; a viewer waiting
    // for a key would fail here.
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::string shown = terminal.Output();  // the terminal's own output processing makes each LF a CR LF
    // Takes the CR out of each CR LF and searches again until none is left, so the text can be
    // compared with what came through a pipe.
    for (size_t at; (at = shown.find("\r\n")) != std::string::npos;) shown.erase(at, 1);
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Ways, PlainOutput,
                         ::testing::Values(PlainCase{"ViewIntoAPipe", false, false},
                                           PlainCase{"NativeIntoAPipe", true, false},
                                           PlainCase{"ViewOnADumbTerminal", false, true},
                                           PlainCase{"NativeOnADumbTerminal", true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace selfshow::testing
