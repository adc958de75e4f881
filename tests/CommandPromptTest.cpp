// The consent prompt's form of a command: every byte visible, wrapped, never cut.
#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/CommandPrompt.h"

namespace selfshow::terminal {
namespace {

// The buffer is sized by PromptBytesFor and then cut to the count CommandForPrompt returns, so
// comparisons see only the bytes written.
std::string Shown(const std::string& command) {
    std::string out(PromptBytesFor(command.size()), '\0');
    out.resize(CommandForPrompt(reinterpret_cast<const uint8_t*>(command.data()), command.size(), out.data(),
                                out.size()));
    return out;
}

TEST(CommandPrompt, EveryByteIsShownAsItWillRun) {
    struct Case {
        // Both are std::string because a command may hold a NUL, which would end a plain C string
        // early.
        std::string Command, Shown;
    };
    const Case cases[] = {
        {"ls -l", "    ls -l"},
        {"a\x1b[2Kb", "    a\x1b[7m^[\x1b[27m[2Kb"},
        {std::string("rm x\0.bak", 9), "    rm x\x1b[7m^@\x1b[27m.bak"},
        {"\b\r\t\x7f", "    \x1b[7m^H\x1b[27m\x1b[7m^M\x1b[27m\x1b[7m^I\x1b[27m\x1b[7m^?\x1b[27m"},
        {"\x9b\xff", "    \x1b[7m\\x9B\x1b[27m\x1b[7m\\xFF\x1b[27m"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(c.Command), c.Shown);
}

TEST(CommandPrompt, ALongCommandWrapsWhole) {
    const std::string command = std::string(75, 'a') + "\x1b" + std::string(80, 'b');
    const std::string shown = Shown(command);
    // 75 letters leave no room for ^[ on the first row; it opens the second.
    EXPECT_EQ(shown.substr(0, 4 + 75 + 2), "    " + std::string(75, 'a') + "\r\n");
    // Offset 81 is the first row's 4 blanks, 75 letters and CR LF.
    EXPECT_EQ(shown.substr(81, 4 + 4), "    \x1b[7m");
    // A row holds 76 columns after its indent. The reverse-video sequences take none, so ^[ uses
    // 2, 74 of the b's fit and 6 wrap.
    EXPECT_NE(shown.find(std::string(74, 'b') + "\r\n    " + std::string(6, 'b')), std::string::npos);
    EXPECT_LE(shown.size(), PromptBytesFor(command.size()));
    // Each 80h becomes 13 bytes but only 4 columns: 4 for the form itself, 9 for switching reverse
    // video on and off.
    const std::string worst(128, '\x80');
    EXPECT_EQ(Shown(worst).size(), 4 + 128 * 13 + 6 * 6);  // 19 forms a row, 7 rows
}

TEST(CommandPrompt, ANulKeepsACommandFromTheShell) {
    EXPECT_TRUE(ReachesShellWhole(reinterpret_cast<const uint8_t*>("ls"), 2));
    // The length is passed because the NUL sits inside the 9 bytes; a C string would stop at "rm
    // x", a different command.
    EXPECT_FALSE(ReachesShellWhole(reinterpret_cast<const uint8_t*>("rm x\0.bak"), 9));
}

}  // namespace
}  // namespace selfshow::terminal
