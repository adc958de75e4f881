/*
 * Runs a program under Wine and checks the screen it leaves against a model PC. RunUnderWine turns
 * scripted keys into arguments for a console helper, runs it in a pseudo-terminal, then gathers
 * two views of the result: the glyphs the terminal shows and the cells in the helper's screen.txt.
 * ExpectSameScreen compares both views with the model, and needs a WineScreen whose Read flag was
 * set. RunWithoutConsole takes the other path, with no terminal at all, and yields an exit code
 * and the error text.
 */
#include "tests/wine/WineRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "backends/screen/DisplaySize.h"
#include "backends/windows/ConsoleKeys.h"
#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"

namespace selfshow {

namespace fs = std::filesystem;

namespace {

constexpr int MillisecondsPerTick = 55;

// Code points in hex, apart by blanks, as UTF-8.
std::string Utf8FromHex(std::istream& in) {
    std::string text, word;
    while (in >> word) {
        char utf8[4];
        // The buffer has no terminating zero, so the length EncodeUtf8 returns decides how much is
        // appended. The words "48 69" give "Hi", and an empty line gives an empty string.
        text.append(utf8, size_t(EncodeUtf8(char16_t(std::stoul(word, nullptr, 16)), utf8)));
    }
    return text;
}

std::string Utf8Glyph(uint8_t ch, const CodePage& page) {
    char utf8[4];
    return std::string(utf8, size_t(EncodeUtf8(page.Glyph(ch), utf8)));
}

}  // namespace

CaseFolder::CaseFolder(const std::string& name) {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // the removal below clears what an earlier process with the same id may have left.
    Dir = fs::path(SELFSHOW_WINE_DIR) / ("case-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
}

CaseFolder::~CaseFolder() { fs::remove_all(Dir); }

std::vector<std::string> WineCommand(const fs::path& dir, const std::vector<std::string>& arguments) {
    // env -C makes the case folder the working directory, so the bare names VIEW.EXE and
    // screen.txt resolve there. The Wine prefix is shared by the cases, while HOME is the case's
    // own. The overrides disable mscoree and mshtml, which keeps Wine from asking to install Mono
    // and Gecko.
    std::vector<std::string> argv = {"/usr/bin/env", "-C", dir.string(),
                                     "WINEPREFIX=" + (fs::path(SELFSHOW_WINE_DIR) / "prefix").string(),
                                     "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml=", "HOME=" + dir.string(),
                                     "/usr/bin/wine"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return argv;
}

WineScreen RunUnderWine(const fs::path& dir, const std::vector<ScriptKey>& keys, const WineRun& run) {
    std::vector<std::string> arguments = {SELFSHOW_CONSOLE_DRIVER, "screen.txt"};
    if (!run.Window.empty()) arguments.insert(arguments.end(), {"--window", run.Window});
    arguments.push_back("VIEW.EXE");
    for (const ScriptKey& key : keys) {
        // A pause goes before the key it delays: a Delay of 2 ticks becomes "+110".
        if (key.Delay) arguments.push_back("+" + std::to_string(key.Delay * MillisecondsPerTick));
        windows::ConsoleKeyEvent event{};
        EXPECT_TRUE(windows::ConsoleEventForKey(key.Pressed, event, run.Page))
            << "no console key for " << int(key.Pressed.Scan) << "/" << int(key.Pressed.Char);
        char token[32];
        // Three hex numbers of up to 8 digits, two colons and the zero take 27 bytes at most, so
        // the token fits. Key 0x0D with character 0x0D and no control state becomes "D:D:0".
        std::snprintf(token, sizeof token, "%X:%X:%X", unsigned(event.VirtualKey), unsigned(event.Char),
                      unsigned(event.ControlState));
        arguments.push_back(token);
    }
    if (!run.Then.empty()) arguments.push_back(run.Then);
    WineScreen screen;
    const auto start = std::chrono::steady_clock::now();
    {
        testing::PtyTerminal pty(WineCommand(dir, arguments), testing::TerminalLook{}, run.Rows, run.Columns);
        const int status = pty.Wait();
        EXPECT_TRUE(pty.EndedByItself()) << "wine did not end within 10 s";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the console helper failed (status " << status << "); its output:\n" << pty.Output();
        screen.PtyRows = run.Rows;
        // Rows are stored ScreenColumns wide even if the terminal is narrower, padded with blanks,
        // so that row * ScreenColumns + column finds a cell in PtyGlyphs just as in Chars.
        for (int row = 0; row < run.Rows; ++row)
            for (int column = 0; column < ScreenColumns; ++column)
                screen.PtyGlyphs.push_back(column < run.Columns ? pty.Glyph(row, column) : " ");
        screen.PtyTitles = pty.TitleHistory();
    }
    // Taken after the block has destroyed the terminal, so its teardown counts too.
    screen.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream in(dir / "screen.txt");
    std::string word, titleLine;
    // Each value follows a label that is read into word and dropped. The title is the rest of its
    // line, which may be empty, hence getline.
    if (!(in >> word >> screen.ExitCode >> word >> screen.CursorRow >> screen.CursorColumn >> word) ||
        !std::getline(in, titleLine))
        return screen;
    std::istringstream titleWords(titleLine);
    screen.Title = Utf8FromHex(titleWords);
    if (!(in >> word >> screen.Rows)) return screen;
    for (int cell = 0; cell < screen.Rows * ScreenColumns; ++cell) {
        unsigned ch = 0, attr = 0;
        // A cell such as "41:7" is character 0x41 with attribute 7. A short or malformed file
        // returns before Read is set, leaving the cells only partly filled.
        if (!(in >> word) || std::sscanf(word.c_str(), "%X:%X", &ch, &attr) != 2) return screen;
        screen.Chars.push_back(ch);
        screen.Attrs.push_back(attr);
    }
    screen.Read = true;
    return screen;
}

void ExpectSameScreen(const WineScreen& wine, const ModelPc& model, const CodePage& page, uint8_t firstRow) {
    const bool onPty = model.Runs.empty();
    ASSERT_TRUE(wine.Read) << "no screen from the console helper";
    const int rows = ScreenRows - firstRow;
    // These assertions return early on a mismatch, which keeps the indexing below within Chars,
    // Attrs and PtyGlyphs. With firstRow 1, console row 0 stands for model row 1 and one row fewer
    // is expected.
    ASSERT_EQ(wine.Rows, rows) << "the console window's rows";
    ASSERT_GE(wine.PtyRows, rows);
    int differing = 0, differingOnPty = 0;
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            const size_t at = size_t(row) * ScreenColumns + column;
            const uint8_t ch = model.CharAt(row + firstRow, column), attr = model.AttrAt(row + firstRow, column);
            const unsigned glyph = page.Glyph(ch);
            const bool same = wine.Chars[at] == glyph && wine.Attrs[at] == attr;
            // Every difference is counted but only the first five are spelled out; the total is
            // checked after the loop.
            if (!same && ++differing <= 5)
                ADD_FAILURE() << "cell " << row << "," << column << ": wine U+" << std::hex << wine.Chars[at] << "/"
                              << wine.Attrs[at] << ", model U+" << glyph << "/" << int(attr);
            // Only the glyph is compared here, not the attribute, and only if the model has no
            // Runs.
            if (onPty && wine.PtyGlyphs[at] != Utf8Glyph(ch, page) && ++differingOnPty <= 5)
                ADD_FAILURE() << "pseudo-terminal cell " << row << "," << column << ": '" << wine.PtyGlyphs[at]
                              << "', model '" << Utf8Glyph(ch, page) << "'";
        }
    EXPECT_EQ(differing, 0) << "cells differ";
    EXPECT_EQ(differingOnPty, 0) << "cells on the pseudo-terminal differ";
    EXPECT_EQ(wine.CursorRow, CursorShownRow(model.Cursor().Row, firstRow) - firstRow);
    EXPECT_EQ(wine.CursorColumn, model.Cursor().Column);
    EXPECT_EQ(wine.ExitCode, unsigned(model.ExitCode));
    EXPECT_EQ(wine.Title, HelperTitle) << "the console's title given back";
    ASSERT_FALSE(wine.PtyTitles.empty());
    EXPECT_EQ(wine.PtyTitles.back(), HelperTitle);
    // With rows cut off the top, the model's title must come just before the helper's final one;
    // otherwise the helper's must be the only title ever set.
    if (firstRow > 0) {
        ASSERT_GE(wine.PtyTitles.size(), 3u);
        EXPECT_EQ(wine.PtyTitles[wine.PtyTitles.size() - 2], testing::ModelTitle(model));
    } else {
        EXPECT_EQ(wine.PtyTitles.size(), 1u) << "a title of the viewer's: " << wine.PtyTitles.back();
    }
}

int RunWithoutConsole(const fs::path& dir, const std::string& file, std::string& err) {
    std::string command = "timeout 20";
    for (const std::string& part : WineCommand(dir, {file})) command += " '" + part + "'";
    // The shell passes on the status of timeout, which is the command's own, or 124 once 20
    // seconds are up. A shell that did not exit normally gives -1.
    const int status = std::system((command + " </dev/null >/dev/null 2>'" + (dir / "err.txt").string() + "'").c_str());
    const std::vector<uint8_t> bytes = testing::ReadBytes(dir / "err.txt");
    err.assign(bytes.begin(), bytes.end());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Wine32Installed() {
    // Distributions put Wine's 32-bit Unix libraries in either of these folders, so one is enough.
    return fs::exists("/usr/lib/i386-linux-gnu/wine/i386-unix") || fs::exists("/usr/lib/wine/i386-unix");
}

}  // namespace selfshow
