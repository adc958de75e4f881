// `selfshow view` on a pseudo-terminal read back through libvterm: the
// terminal must show the cells and colours the model computes for the same keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "backends/terminal/Traits.h"
#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"

namespace selfshow::testing {
namespace {

// Colour codes (all 16 foregrounds, all 8 backgrounds, one blinking), a
// label, CP437 glyphs, control-code glyphs, and enough lines to page and scroll.
constexpr int LinesBeforeTheNumbers = 5;
std::string ColourDocument() {
    return "~1FColour codes: ~4Ered on yellow~1F, ~70grey bar~1F, ~8Cblinking red~1F, ~2Agreen.\n"
           "~0FA~1EB~2DC~3CD~4BE~5AF~69G~78H~1F bright on every background\n"
           "~07a~16b~25c~34d~43e~52f~61g~70h~1F dark on every background\n"
           "Glyphs: \u2591\u2592\u2593\u2588\u25a0 \u263a\u266b\u2191\u2192 caf\u00e9 \u00bd\n"
           "~#1Label one is on this line\n" +
           NumberedLines(80) + "~#1Label one again\n" + NumberedLines(20);
}

struct Step {
    const char* Bytes;   // what the terminal sends
    const char* Script;  // the same key for the model
};

std::string ModelScript(const Step* steps, size_t count) {
    std::string script;
    for (size_t i = 0; i < count; ++i) script += std::string(steps[i].Script) + " ";
    return script;
}

void ExpectEveryStepMatches(const std::vector<Step>& steps, const TerminalLook& look, Palette palette) {
    const std::string source = ColourDocument();
    // Kept on the terminal's screen, so that the exit screen can be compared too.
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", "--keep-screen", folder.Write("colours.txt", source)}, look);
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "")->Pc, palette), "") << "at start";
    for (size_t i = 0; i < steps.size(); ++i) {
        terminal.Send(steps[i].Bytes);
        const std::string script = ModelScript(steps.data(), i + 1);
        auto model = Simulate(source, script);
        EXPECT_EQ(SettleUntilModel(terminal, model->Pc, palette), "") << "after " << script;
        if (model->End != RunEnd::Exit) {
            const CursorPosition cursor = model->Pc.Cursor();
            EXPECT_EQ(terminal.Cursor().row, cursor.Row) << "after " << script;
            EXPECT_EQ(terminal.Cursor().col, cursor.Column) << "after " << script;
        }
    }
}

const std::vector<Step> ReadingSteps = {
    {"\x1b[6~", "PgDn"}, {"\x1b[B", "Down"}, {"\x1b[B", "Down"}, {"\x1b[A", "Up"},  // one-line scrolls
    {"s", "\"s\""},      {"\x1b[6~", "PgDn"}, {"\x1b[A", "Up"},                     // the direct video route
    {"s", "\"s\""},      {"\x1bOP", "F1"},    {"\x1bOP", "F1"},                     // label jumps
    {"\x1b[F", "End"},   {"\x1b[H", "Home"},  {"\x1b[C", "Right"}, {"\x1b[D", "Left"},
    {"f", "\"f\""},      {"label", "\"label\""}, {"\x7f", "Backspace"},             // the search prompt
    {"\r", "Enter"},     {"c", "\"c\""},
    {"\x1b", "Esc"},                                                                 // the exit screen
};

TEST(TerminalView, ShowsTheModelsScreenAfterEveryKey) {
    ExpectEveryStepMatches(ReadingSteps, TerminalLook{}, Palette::Indexed256);
}

TEST(TerminalView, TrueColourTerminalsGetThePcColoursExactly) {
    ExpectEveryStepMatches({{"\x1b[6~", "PgDn"}, {"\x1b", "Esc"}}, TerminalLook{"xterm-256color", "truecolor"},
                           Palette::TrueColour);
}

TEST(TerminalView, SixteenColourTerminalsGetTheAnsiColoursInTheirOrder) {
    ExpectEveryStepMatches({{"\x1b[B", "Down"}, {"\x1b", "Esc"}}, TerminalLook{"xterm", ""}, Palette::Ansi16);
}

// A document that asks for bright backgrounds shows bit 7 as the bright
// background (SGR 100-107, or the colour's 256-colour or direct form) and
// nothing blinks, in every palette; at its end the viewer gives blinking back,
// and the screen it leaves shows the cells as the PC would, blinking again.
TEST(TerminalView, BrightBackgroundsShowAsTheModelsInEveryPalette) {
    const std::string source = "~F1white behind blue~1F, ~8Edark grey behind yellow, ~C0light red\n" + ColourDocument();
    const struct {
        TerminalLook Look;
        Palette Colours;
    } looks[] = {{TerminalLook{}, Palette::Indexed256},
                 {TerminalLook{"xterm-256color", "truecolor"}, Palette::TrueColour},
                 {TerminalLook{"xterm", ""}, Palette::Ansi16}};
    RunOptions bright;
    bright.Settings.BrightBackgrounds = true;
    for (const auto& l : looks) {
        SCOPED_TRACE(l.Look.Term);
        const ScratchFolder folder;
        PtyTerminal terminal({SELFSHOW_BINARY, "view", "--keep-screen", "--bright-backgrounds",
                              folder.Write("bright.txt", source)},
                             l.Look);
        EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "", bright)->Pc, l.Colours), "") << "at start";
        terminal.Send("\x1b[B");
        EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "Down", bright)->Pc, l.Colours), "") << "after Down";
        terminal.Send("\x1b");
        const auto ended = Simulate(source, "Down Esc", bright);
        ASSERT_TRUE(ended->Pc.Blinking);
        EXPECT_EQ(SettleUntilModel(terminal, ended->Pc, l.Colours), "") << "after Esc";
    }
}

TEST(TerminalView, PromptForALineNumberAndGoThere) {
    ExpectEveryStepMatches({{"n", "\"n\""}, {"42", "\"42\""}, {"\r", "Enter"}}, TerminalLook{}, Palette::Indexed256);
}

// The status line waits for the scrolling to stop; row 1 shows how far it went
// (document line 3 on are "line 0", "line 1", ...).
int TopLineShown(const PtyTerminal& terminal) {
    const std::string row = terminal.RowText(1);
    return row.rfind("line ", 0) == 0 ? std::stoi(row.substr(5)) + LinesBeforeTheNumbers : 0;
}

TEST(TerminalView, AutoScrollStepsMatchTheModel) {
    const std::string source = ColourDocument();
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("scroll.txt", source)});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("\x13");  // Ctrl-S: scroll forward, a line every 8 ticks
    for (int waited = 0; waited < 60 && TopLineShown(terminal) < 4; ++waited) terminal.Settle(50);
    terminal.Send(" ");  // pause
    terminal.Settle(300);
    const int top = TopLineShown(terminal);
    ASSERT_GE(top, 4);
    // The model scrolls as far when the space comes after the same number of periods.
    for (int ticks = 0; ticks < 8 * (top + 2); ++ticks) {
        auto model = Simulate(source, "Ctrl-S +" + std::to_string(ticks) + " Space");
        if (model->State().TopLine != top) continue;
        EXPECT_EQ(CompareWithModel(terminal, model->Pc, Palette::Indexed256), "");
        return;
    }
    FAIL() << "no model run scrolled to line " << top;
}

// Letters typed as UTF-8 arrive as the PC keys of their code page 437
// characters; the field, as on a PC, takes no character from 80h up.
TEST(TerminalKeys, LettersTypedInUtf8ArriveAsTheirCodePage437Characters) {
    const std::string source = NumberedLines(40) + "Gr\u00fc\u00dfe aus K\u00f6ln, \u00e7a va\n" + NumberedLines(40);
    const std::vector<Step> steps = {{"f", "\"f\""}, {"\u00fc\u00df", "k:00:81 k:00:E1"}, {"\r", "Enter"},
                                     {"f", "\"f\""}, {"\u00e7", "k:00:87"},            {"\r", "Enter"}};
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("utf8-keys.txt", source)});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    for (size_t i = 0; i < steps.size(); ++i) {
        terminal.Send(steps[i].Bytes);
        const std::string script = ModelScript(steps.data(), i + 1);
        auto model = Simulate(source, script);
        EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256), "") << "after " << script;
    }
}

// A slow link may deliver a key's bytes apart. Each key goes byte by byte,
// 5 or 10 ms apart, each byte a write of its own, so that the viewer reads
// them apart. The viewer is given the longest wait for the rest of a key
// that it takes, so that no load on the machine can stretch a gap past it:
// what is checked is that bytes read apart are joined into one key, not
// how long the default wait is.
void SendByteByByte(PtyTerminal& terminal, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(i % 2 ? 5 : 10));
        terminal.Send(bytes.substr(i, 1));
    }
}

// Down, F1 and a UTF-8 letter (in the search prompt) with their bytes apart
// are still those keys: none is cut into an Esc that ends the viewer.
TEST(TerminalKeys, KeysWhoseBytesComeApartAreStillOneKey) {
    const std::string source = ColourDocument();
    const std::vector<Step> steps = {{"\x1b[B", "Down"},    {"\x1bOP", "F1"},     {"\x1b[B", "Down"},
                                     {"f", "\"f\""},        {"\u00fc", "k:00:81"}, {"\x1b[D", "Left"},
                                     {"\r", "Enter"}};
    const ScratchFolder folder;
    const std::string file = folder.Write("apart.txt", source);
    const std::string escDelay = "ESCDELAY=" + std::to_string(terminal::LongestSequenceWaitMs);
    PtyTerminal terminal({"/bin/sh", "-c", escDelay + " exec \"$0\" view \"$1\"", SELFSHOW_BINARY, file});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    for (size_t i = 0; i < steps.size(); ++i) {
        SendByteByByte(terminal, steps[i].Bytes);
        const std::string script = ModelScript(steps.data(), i + 1);
        ASSERT_EQ(SettleUntilModel(terminal, Simulate(source, script)->Pc, Palette::Indexed256), "")
            << "after " << script;
        ASSERT_TRUE(terminal.Running()) << "after " << script;
    }
}

// What a one-line scroll sends besides the row that came in, on the
// benchmark's text (whose rows are all in one colour).
TEST(TerminalBytes, ALineScrollSendsLittleBesidesTheNewRow) {
    PtyTerminal terminal({SELFSHOW_BINARY, "view", std::string(SELFSHOW_SOURCE_DIR) + "/bench/document.txt"});
    terminal.Settle();
    terminal.Send("\x1b[6~");
    terminal.Settle();
    for (int i = 0; i < 8; ++i) {
        const size_t mark = terminal.Output().size();
        terminal.Send("\x1b[B");
        terminal.Settle();
        std::string row = terminal.RowText(23);
        row.erase(row.find_last_not_of(' ') + 1);
        ASSERT_GT(terminal.BytesSince(mark), row.size()) << "Down " << i + 1;
        // Status digits (up to 10 bytes with the move to them), one pen change (19 in
        // 256-colour form), the move to the window's last row and the scroll (7), the
        // cursor to the PC's (up to 8), and a move or an erase in the row (2).
        EXPECT_LE(terminal.BytesSince(mark) - row.size(), 46u) << "Down " << i + 1 << ": " << row;
    }
}

// The bytes of the status line's cells from the first that differs to the last.
size_t ChangedStatusBytes(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    size_t first = 0, last = after.size();
    while (first < last && before[first] == after[first]) ++first;
    while (last > first && before[last - 1] == after[last - 1]) --last;
    size_t bytes = 0;
    for (size_t column = first; column < last; ++column) bytes += after[column].size();
    return bytes;
}

std::vector<std::string> StatusCells(const PtyTerminal& terminal) {
    std::vector<std::string> cells;
    for (int column = 0; column < 80; ++column) cells.push_back(terminal.Glyph(24, column));
    return cells;
}

// A change to the status line alone sends the cells that changed and little
// else: the search prompt opened, letters typed and taken back, the status
// line given back.
TEST(TerminalBytes, AStatusLineChangeSendsItsChangedCellsAndLittleElse) {
    PtyTerminal terminal({SELFSHOW_BINARY, "view", std::string(SELFSHOW_SOURCE_DIR) + "/bench/document.txt"});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    const std::pair<const char*, const char*> changes[] = {
        {"f", "f"}, {"q", "q"}, {"u", "u"}, {"\x7f", "Backspace"}, {"\x1b", "Esc"},
    };
    for (const auto& [bytes, name] : changes) {
        const std::vector<std::string> before = StatusCells(terminal);
        const size_t mark = terminal.Output().size();
        terminal.Send(bytes);
        terminal.Settle();
        const size_t changed = ChangedStatusBytes(before, StatusCells(terminal));
        ASSERT_GT(terminal.BytesSince(mark), 0u) << name;
        // Besides the cells: the move into the line (up to 8), two pen changes
        // (11 each in 256-colour form) and the cursor back to the PC's (up to 8).
        EXPECT_LE(terminal.BytesSince(mark), changed + 38) << name;
    }
}

// --- the terminal is given back ---

struct Ending {
    const char* Name;
    int Signal;              // 0: a key
    const char* Key = "";    // what the reader types
    int Status = 0;          // the exit status after a key
    bool KeepScreen = false;
};

const Ending Endings[] = {
    {"Esc", 0, "\x1b"}, {"CtrlC", 0, "\x03", 130},
    {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"SIGSEGV", SIGSEGV},
    {"EscKeepingTheScreen", 0, "\x1b", 0, true}, {"CtrlCKeepingTheScreen", 0, "\x03", 130, true},
    {"SIGTERMKeepingTheScreen", SIGTERM, "", 0, true},
    {"SIGQUIT", SIGQUIT}, {"SIGUSR1", SIGUSR1}, {"SIGUSR2", SIGUSR2}, {"SIGALRM", SIGALRM}, {"SIGXCPU", SIGXCPU},
    {"SIGSYS", SIGSYS}, {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF}, {"SIGIO", SIGIO}, {"SIGPWR", SIGPWR},
    {"SIGRTMIN", SIGRTMIN}, {"SIGRTMAX", SIGRTMAX},
    {"SIGUSR1KeepingTheScreen", SIGUSR1, "", 0, true},
};

class TerminalRestore : public ::testing::TestWithParam<Ending> {};

// The shell wrote a line before the viewer started.
const char* const ShellLine = "the shell was here";

TEST_P(TerminalRestore, TerminalComesBackAsItWas) {
    const Ending& ending = GetParam();
    const ScratchFolder folder;
    const std::string document = folder.Write("restore.txt", NumberedLines(40));
    PtyTerminal terminal({"/bin/sh", "-c",
                          std::string("echo '") + ShellLine + "'; exec \"$0\" view " +
                              (ending.KeepScreen ? "--keep-screen " : "") + "\"$1\"",
                          SELFSHOW_BINARY, document});
    // The whole first screen, status line included, before the ending comes.
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return terminal.RowText(24).find("Col") != std::string::npos; }));
    EXPECT_EQ(terminal.SlaveTermios().c_lflag & ICANON, 0u) << "raw while running";
    const size_t mark = terminal.Output().size();
    if (ending.Signal) kill(terminal.Pid(), ending.Signal);
    else terminal.Send(ending.Key);
    const int status = terminal.Wait();
    if (ending.Signal) {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), ending.Signal);
    } else {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), ending.Status);
    }
    const struct termios after = terminal.SlaveTermios();
    EXPECT_NE(after.c_lflag & ICANON, 0u) << "the terminal's own mode again";
    EXPECT_NE(after.c_lflag & ECHO, 0u);
    EXPECT_NE(after.c_oflag & OPOST, 0u);
    // And every other mode bit as it was before the viewer started.
    const struct termios& start = terminal.StartTermios();
    EXPECT_EQ(after.c_lflag, start.c_lflag);
    EXPECT_EQ(after.c_iflag, start.c_iflag);
    EXPECT_EQ(after.c_oflag, start.c_oflag);
    EXPECT_EQ(after.c_cflag, start.c_cflag);
    EXPECT_NE(terminal.Output().find("\x1b[0m", mark), std::string::npos) << "colours reset";
    if (ending.KeepScreen) {
        EXPECT_EQ(terminal.Cursor().row, 24) << "the shell continues on the last row";
        EXPECT_EQ(terminal.RowText(1).substr(0, 6), "line 0") << "the text stays visible";
    } else {
        EXPECT_EQ(terminal.RowText(0).substr(0, strlen(ShellLine)), ShellLine) << "the shell's screen as it was";
        EXPECT_EQ(terminal.RowText(1).find_first_not_of(' '), std::string::npos) << "no document left behind";
        EXPECT_EQ(terminal.Cursor().row, 1);
        EXPECT_EQ(terminal.Cursor().col, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, TerminalRestore, ::testing::ValuesIn(Endings),
                         [](const auto& info) { return std::string(info.param.Name); });

// A pipe whose reader is gone is a failed write, not the end of the viewer.
TEST(TerminalRestoreAfter, SigpipeLeavesTheViewerRunning) {
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("sigpipe.txt", NumberedLines(40))});
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return terminal.RowText(1).substr(0, 6) == "line 0"; }));
    kill(terminal.Pid(), SIGPIPE);
    terminal.Settle();
    ASSERT_TRUE(terminal.Running());
    EXPECT_EQ(terminal.SlaveTermios().c_lflag & ICANON, 0u);
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Ctrl-Z under a shell with job control: the shell gets its terminal back in
// its own mode; fg brings the viewer back raw, with the whole page painted.
TEST(TerminalRestoreAfter, CtrlZStopsAndFgRepaints) {
    const std::string source = NumberedLines(40);
    const ScratchFolder folder;
    PtyTerminal terminal({"/bin/bash", "-c", "set -m; \"$0\" view \"$1\"; echo stopped; read -r _; fg",
                          SELFSHOW_BINARY, folder.Write("stop.txt", source)});
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return terminal.RowText(1).substr(0, 6) == "line 0"; }));
    terminal.Send("\x1a");
    ASSERT_TRUE(terminal.SettleUntil("stopped")) << "Ctrl-Z does not stop the viewer";
    EXPECT_NE(terminal.SlaveTermios().c_lflag & ICANON, 0u) << "the shell's mode while stopped";
    terminal.Send("\n");
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return terminal.RowText(1).substr(0, 6) == "line 0"; }));
    EXPECT_EQ(terminal.SlaveTermios().c_lflag & ICANON, 0u) << "raw again";
    EXPECT_EQ(CompareWithModel(terminal, Simulate(source, "")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    terminal.Wait();
    EXPECT_TRUE(terminal.EndedByItself());
}

// Ctrl-Z in every state, then fg: while stopped the shell has its own screen
// and mode; back, the viewer has the state it had, and at the end the
// shell's screen comes back as it was, with nothing of the document on it.
struct StopCase {
    const char* Name;
    bool AllowCommands;
    const char* Keys;    // sent before Ctrl-Z
    const char* Shown;   // on the screen before the stop and again after fg
    bool RawAfter;       // the viewer's mode after fg (a running command has the shell's)
    const char* Finish;  // sent after fg, before Esc
};

const StopCase StopCases[] = {
    {"Viewing", false, "", "Row=0001", true, ""},
    {"TheWriteField", false, "t", "ENTER:", true, "\x1b"},
    {"TheSearchField", false, "f", "Enter string:", true, "\x1b"},
    {"TheQuestionBeforeACommand", false, "\x1b[6~", "Run it?", true, "n"},
    {"ARunningCommand", true, "\x1b[6~", "waiting for a line", false, "a line\r"},
};

class TerminalStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(TerminalStop, GivesBackAndTakesBackTheTerminalExactly) {
    const StopCase& c = GetParam();
    const ScratchFolder folder;
    const std::string document =
        folder.Write("stop.txt", NumberedLines(30) + "~/X{echo waiting for a line; read -r line}\n" + NumberedLines(30));
    PtyTerminal terminal({"/bin/bash", "-c",
                          std::string("set -m; echo '") + ShellLine + "'; \"$0\" view " +
                              (c.AllowCommands ? "--allow-commands " : "") +
                              "\"$1\"; echo stopped; read -r _; fg; echo ended",
                          SELFSHOW_BINARY, document});
    const auto onScreen = [&](const char* text) {
        for (int row = 0; row < 25; ++row)
            if (terminal.RowText(row).find(text) != std::string::npos) return true;
        return false;
    };
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return onScreen("Row=0001"); }));
    terminal.Send(c.Keys);
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return onScreen(c.Shown); }));
    const struct termios& start = terminal.StartTermios();
    const auto shellScreen = [&] {
        for (int row = 0; row < 25; ++row)
            if (terminal.RowText(row).find("line 0") != std::string::npos) return false;
        return terminal.RowText(0).substr(0, strlen(ShellLine)) == ShellLine;
    };
    terminal.Send("\x1a");
    ASSERT_TRUE(terminal.SettleUntil("stopped")) << "Ctrl-Z does not stop the viewer";
    EXPECT_TRUE(shellScreen()) << "the shell's own screen while stopped";
    EXPECT_EQ(terminal.SlaveTermios().c_lflag, start.c_lflag) << "the shell's mode while stopped";
    EXPECT_EQ(terminal.SlaveTermios().c_iflag, start.c_iflag);
    EXPECT_EQ(terminal.SlaveTermios().c_oflag, start.c_oflag);
    terminal.Send("\n");  // fg
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return terminal.RowText(0).find(ShellLine) == std::string::npos; }))
        << "fg does not bring back the viewer's own screen";
    EXPECT_EQ((terminal.SlaveTermios().c_lflag & ICANON) == 0, c.RawAfter);
    // The viewer's screen comes back painted whole; a command's screen is its own.
    if (c.RawAfter) {
        EXPECT_TRUE(terminal.SettleUntilTrue([&] { return onScreen(c.Shown); })) << "not shown again";
    }
    terminal.Send(c.Finish);
    terminal.Settle();
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return (terminal.SlaveTermios().c_lflag & ICANON) == 0; }))
        << "the viewer raw again";
    // Esc, past the key a command's end waits for.
    for (int tries = 0; tries < 3 && terminal.Output().find("ended") == std::string::npos; ++tries) {
        terminal.Send(" \x1b");
        terminal.Settle(300);
    }
    ASSERT_TRUE(terminal.SettleUntil("ended"));
    EXPECT_TRUE(shellScreen()) << "the document's screen left under the shell";
    EXPECT_EQ(terminal.SlaveTermios().c_lflag, start.c_lflag);
    terminal.Wait();
    EXPECT_TRUE(terminal.EndedByItself());
}

INSTANTIATE_TEST_SUITE_P(States, TerminalStop, ::testing::ValuesIn(StopCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Ctrl-C inside a prompt ends the viewer too.
TEST(TerminalKeys, CtrlCInTheSearchPromptEndsTheViewer) {
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("ctrl-c.txt", NumberedLines(40))});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Send("f");
    terminal.Settle();
    terminal.Send("ab\x03");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
}

// --- too small a terminal ---

struct SmallCase {
    int Rows, Columns;
    const char* Key;  // what the reader types then
    int Status;       // and the exit status
};

// Fewer than 24 rows or 80 columns. Esc and Ctrl-C leave, as in the viewer;
// q is no key of the viewer's, and waits like any other.
const SmallCase SmallCases[] = {
    {23, 80, "\x1b", 1}, {25, 79, "\x1b", 1}, {23, 80, "\x03", 130}, {10, 40, "\x1b", 1}, {23, 132, "\x1b", 1},
};

TEST(TerminalSize, TooSmallAtStartSaysSoAndTheReaderCanLeave) {
    const ScratchFolder folder;
    const std::string document = folder.Write("small.txt", NumberedLines(5));
    for (const SmallCase& c : SmallCases) {
        const std::string size = std::to_string(c.Columns) + " x " + std::to_string(c.Rows);
        PtyTerminal terminal({SELFSHOW_BINARY, "view", document}, TerminalLook{}, c.Rows, c.Columns);
        ASSERT_TRUE(terminal.SettleUntil("this one is " + size + ".")) << size << ": " << terminal.Output();
        EXPECT_NE(terminal.Output().find("at least 80 x 24"), std::string::npos) << size;
        EXPECT_NE(terminal.Output().find("or press Esc to leave."), std::string::npos) << size;
        EXPECT_TRUE(terminal.Running()) << size << ": it waits";
        terminal.Send("xqQ");  // other keys wait for the screen
        terminal.Settle();
        EXPECT_TRUE(terminal.Running()) << size;
        terminal.Send(c.Key);
        const int status = terminal.Wait();
        ASSERT_TRUE(WIFEXITED(status)) << size;
        EXPECT_EQ(WEXITSTATUS(status), c.Status) << size << " then " << c.Key;
        EXPECT_NE(terminal.Output().find("the terminal is " + size + "; the document needs at least 80 x 24"),
                  std::string::npos)
            << "told on stderr, after the terminal's screen came back";
        EXPECT_NE(terminal.SlaveTermios().c_lflag & ICANON, 0u) << size;
    }
}

TEST(TerminalSize, TooSmallAtStartShowsTheDocumentOnceLargeEnough) {
    const std::string source = ColourDocument();
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("grow.txt", source)}, TerminalLook{}, 23, 80);
    ASSERT_TRUE(terminal.SettleUntil("this one is 80 x 23."));
    terminal.Resize(23, 100);  // still too small: the notice follows
    ASSERT_TRUE(terminal.SettleUntil("this one is 100 x 23."));
    terminal.Send("\x1b[6~");  // waits for the screen
    terminal.Settle();
    terminal.Resize(25, 80);
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "PgDn")->Pc, Palette::Indexed256), "");
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A title of its own at the start and another further on, and lines enough to page.
std::string TitledDocument() {
    return "~/H{  Caf\u00e9 \u2591 notes  }~1EFirst line under the title\n" + NumberedLines(40) +
           "~/H{The second title}~1FThe line that changes the title\n" + NumberedLines(40);
}

// How many times text occurs in all of the terminal's output.
size_t Occurrences(const std::string& output, const std::string& text) {
    size_t n = 0;
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
}

TEST(TerminalSize, TwentyFourRowsShowRowsOneToTwentyFourAndTheTitleBarInTheWindowTitle) {
    const std::string source = TitledDocument();
    const std::vector<Step> steps = {
        {"\x1b[6~", "PgDn"}, {"\x1b[B", "Down"}, {"\x1b[A", "Up"},   {"\x1b[6~", "PgDn"}, {"\x1b[B", "Down"},
        {"\x1b[F", "End"},   {"\x1b[H", "Home"}, {"n", "\"n\""},    {"12", "\"12\""},   {"\r", "Enter"},
        {"s", "\"s\""},     {"\x1b[B", "Down"}, {"\x1bOP", "F1"},   {"\x1b", "Esc"},
    };
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", "--keep-screen", folder.Write("titled.txt", source)},
                         TerminalLook{}, 24, 80);
    auto expectModel = [&](const std::string& script) {
        auto model = Simulate(source, script);
        EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 24, 1), "") << "after " << script;
        if (model->End == RunEnd::Exit) return;
        EXPECT_EQ(terminal.Title(), ModelTitle(model->Pc)) << "after " << script;
        EXPECT_EQ(terminal.Cursor().row + 1, model->Pc.Cursor().Row) << "after " << script;
        EXPECT_EQ(terminal.Cursor().col, model->Pc.Cursor().Column) << "after " << script;
    };
    expectModel("");
    EXPECT_EQ(terminal.Title(), "Caf\u00e9 \u2591 notes");
    for (size_t i = 0; i < steps.size(); ++i) {
        terminal.Send(steps[i].Bytes);
        expectModel(ModelScript(steps.data(), i + 1));
    }
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The window title saved once before it is first set, and given back at the end.
    const std::string& out = terminal.Output();
    EXPECT_EQ(Occurrences(out, "\x1b[22;2t"), 1u);
    EXPECT_EQ(Occurrences(out, "\x1b[23;2t"), 1u);
    EXPECT_LT(out.find("\x1b[22;2t"), out.find("\x1b]2;"));
    EXPECT_GT(out.rfind("\x1b[23;2t"), out.rfind("\x1b]2;"));
}

TEST(TerminalSize, GrowingToTwentyFiveRowsShowsTheTitleBarAndGivesTheWindowTitleBack) {
    const std::string source = TitledDocument();
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("titled.txt", source)}, TerminalLook{}, 24, 80);
    auto model = Simulate(source, "");
    ASSERT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 24, 1), "");
    const int titles = terminal.TitlesSet();
    terminal.Resize(25, 80);
    EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256), "") << "the whole screen";
    EXPECT_EQ(Occurrences(terminal.Output(), "\x1b[23;2t"), 1u) << "the window title given back";
    EXPECT_EQ(terminal.TitlesSet(), titles) << "the title row is on the screen, not in the window title";
    terminal.Send("\x1b[6~");
    terminal.Resize(24, 80);
    model = Simulate(source, "PgDn");
    EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 24, 1), "");
    EXPECT_EQ(terminal.Title(), ModelTitle(model->Pc));
    EXPECT_EQ(Occurrences(terminal.Output(), "\x1b[22;2t"), 2u) << "saved again";
}

// Back at 24 rows with nothing else changed, the title bar's text is put in
// the window title afresh: the terminal gave its own title back at 25 rows,
// so the one set at the start is no longer shown.
TEST(TerminalSize, BackToTwentyFourRowsSetsTheWindowTitleAgain) {
    const std::string source = TitledDocument();
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("again.txt", source)}, TerminalLook{}, 24, 80);
    const auto model = Simulate(source, "");
    ASSERT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 24, 1), "");
    terminal.Resize(25, 80);
    ASSERT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256), "");
    ASSERT_TRUE(terminal.SettleUntilTrue([&] { return Occurrences(terminal.Output(), "\x1b[23;2t") == 1; }));
    const int titlesAtTwentyFive = terminal.TitlesSet();
    terminal.Resize(24, 80);
    EXPECT_TRUE(terminal.SettleUntilTrue([&] { return terminal.TitlesSet() > titlesAtTwentyFive; }))
        << "no window title set after the terminal came back to 24 rows";
    EXPECT_EQ(terminal.Title(), ModelTitle(model->Pc));
    EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 24, 1), "");
    terminal.Send("\x1b");
    terminal.Wait();
}

TEST(TerminalSize, ShrinkingShowsANoticeUntilLargeEnoughAgain) {
    const std::string source = ColourDocument();
    const ScratchFolder folder;
    PtyTerminal terminal({SELFSHOW_BINARY, "view", folder.Write("resize.txt", source)});
    ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
    terminal.Resize(20, 60);
    ASSERT_TRUE(terminal.SettleUntil("at least 80 x 24"));
    EXPECT_NE(terminal.RowText(0).find("at least 80 x 24"), std::string::npos) << terminal.RowText(0);
    terminal.Send("\x1b[6~");  // keys wait until the screen is back
    terminal.Settle();
    terminal.Resize(25, 80);
    EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, "PgDn")->Pc, Palette::Indexed256), "");
}

// Cells outside the PC's 80 x 25, blank and in the terminal's own colours;
// the first one that is not, as text.
std::string OutsideCellsInDefaultColours(const PtyTerminal& terminal, int rows, int columns) {
    for (int r = 0; r < rows; ++r)
        for (int c = r < ScreenRows ? ScreenColumns : 0; c < columns; ++c) {
            const VTermScreenCell cell = terminal.CellAt(r, c);
            if (!VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) || (cell.chars[0] != 0 && cell.chars[0] != ' '))
                return "row " + std::to_string(r) + ", column " + std::to_string(c) + ": '" + terminal.Glyph(r, c) +
                       "'" + (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? "" : " on a colour of ours");
        }
    return "";
}

struct LargerCase {
    int Rows, Columns;
};

TEST(TerminalSize, ALargerTerminalShowsTheScreenTopLeftAndTheRestInItsOwnColours) {
    const std::string source = ColourDocument();
    const std::vector<Step> steps = {{"\x1b[B", "Down"}, {"\x1b[6~", "PgDn"}, {"\x1b[A", "Up"}, {"s", "\"s\""},
                                     {"\x1b[B", "Down"}};
    const ScratchFolder folder;
    const std::string document = folder.Write("large.txt", source);
    for (const LargerCase size : {LargerCase{40, 120}, LargerCase{25, 100}, LargerCase{40, 80}}) {
        const std::string name = std::to_string(size.Columns) + " x " + std::to_string(size.Rows);
        PtyTerminal terminal({SELFSHOW_BINARY, "view", document}, TerminalLook{}, size.Rows, size.Columns);
        ASSERT_TRUE(terminal.SettleUntil("Row=0001"));
        EXPECT_EQ(OutsideCellsInDefaultColours(terminal, size.Rows, size.Columns), "") << name << " at start";
        for (size_t i = 0; i < steps.size(); ++i) {
            terminal.Send(steps[i].Bytes);
            const std::string script = ModelScript(steps.data(), i + 1);
            EXPECT_EQ(SettleUntilModel(terminal, Simulate(source, script)->Pc, Palette::Indexed256), "")
                << name << " after " << script;
            EXPECT_EQ(OutsideCellsInDefaultColours(terminal, size.Rows, size.Columns), "") << name << " after "
                                                                                           << script;
        }
    }
}

}  // namespace
}  // namespace selfshow::testing
