// What the terminal back end makes of TERM, COLORTERM, NO_COLOR, the locale and ESCDELAY.
#include <gtest/gtest.h>

#include "backends/terminal/Traits.h"

namespace selfshow::terminal {
namespace {

// One environment and the three traits TraitsFor must derive from it; the wait for a key's bytes
// has a table of its own below.
struct TraitsCase {
    TerminalEnvironment Environment;
    ColourMode Colours;
    bool Utf8;
    bool PlainText;
};

// Short names that keep each row of the table on one line.
constexpr ColourMode True = ColourMode::TrueColour, P256 = ColourMode::Palette256, Ansi = ColourMode::Ansi16,
                     Mono = ColourMode::Monochrome;

// A nullptr is a variable that is not set, which differs from an empty one. Several rows set two
// rules against each other to fix which wins: a non-empty NO_COLOR and a monochrome TERM such as
// xterm-mono both beat COLORTERM=truecolor, while truecolor beats the monochrome that vt100 and
// its like get by default.
const TraitsCase TraitsCases[] = {
    // TERM                COLORTERM     NO_COLOR  locale, ESCDELAY
    {{"xterm-256color",    nullptr,      nullptr,  "C.UTF-8", nullptr},      P256, true, false},
    {{"xterm-256color",    "truecolor",  nullptr,  "en_US.UTF-8", nullptr},  True, true, false},
    {{"xterm",             "24bit",      nullptr,  "en_US.utf8", nullptr},   True, true, false},
    {{"xterm",             nullptr,      nullptr,  "C", nullptr},            Ansi, false, false},
    {{"xterm",             "",           "",       nullptr, nullptr},        Ansi, false, false},  // NO_COLOR empty: not set
    {{"vte-256color",      nullptr,      nullptr,  "C.UTF-8", nullptr},      P256, true, false},
    {{"vte-256color",      "truecolor",  nullptr,  "C.UTF-8", nullptr},      True, true, false},
    {{"vt-100ish",         nullptr,      nullptr,  "C.UTF-8", nullptr},      Ansi, true, false},   // not a DEC terminal
    {{"vt100",             nullptr,      nullptr,  "C.UTF-8", nullptr},      Mono, true, false},
    {{"vt220",             "truecolor",  nullptr,  "C.UTF-8", nullptr},      True, true, false},   // an emulator that says so
    {{"linux",             nullptr,      nullptr,  "de_DE.UTF-8", nullptr},  Ansi, true, false},
    {{"screen-256color",   nullptr,      nullptr,  "C.UTF-8", nullptr},      P256, true, false},
    {{"tmux-256color",     "truecolor",  "1",      "C.UTF-8", nullptr},      Mono, true, false},   // NO_COLOR wins
    {{"xterm-mono",        "truecolor",  nullptr,  "C.UTF-8", nullptr},      Mono, true, false},
    {{"xterm-m",           nullptr,      nullptr,  "C.UTF-8", nullptr},      Mono, true, false},
    {{"dumb",              nullptr,      nullptr,  "C.UTF-8", nullptr},      Mono, true, true},
    {{nullptr,             nullptr,      nullptr,  nullptr, nullptr},        Mono, false, false},
    {{"",                  "truecolor",  nullptr,  "POSIX", nullptr},        Mono, false, false},
    {{"xterm-256color",    nullptr,      nullptr,  "ja_JP.eucJP", nullptr},  P256, false, false},
};

// The variables are handed over in a struct, not set in the process, so the rows cannot affect one
// another.
TEST(TerminalTraits, FollowFromTheEnvironmentAlone) {
    for (const TraitsCase& c : TraitsCases) {
        const TerminalEnvironment& e = c.Environment;
        const TerminalTraits traits = TraitsFor(e);
        // Adding a null pointer to a std::string is undefined, hence the check on each field.
        // ESCDELAY is left out because it is unset in every row.
        const std::string name = std::string("TERM=") + (e.Term ? e.Term : "(unset)") +
                                 " COLORTERM=" + (e.ColourTerm ? e.ColourTerm : "(unset)") +
                                 " NO_COLOR=" + (e.NoColour ? e.NoColour : "(unset)") +
                                 " locale=" + (e.Locale ? e.Locale : "(unset)");
        // EXPECT rather than ASSERT, so that one failing row does not hide the rows after it.
        EXPECT_EQ(traits.Colours, c.Colours) << name;
        EXPECT_EQ(traits.Utf8, c.Utf8) << name;
        EXPECT_EQ(traits.PlainText, c.PlainText) << name;
    }
}

// How long the bytes of one key may be apart: ESCDELAY in milliseconds, as
// curses programs read it; what is not a whole number in range leaves 25 ms.
struct WaitCase {
    // Null when the variable is not set.
    const char* EscDelay;
    int WaitMs;
};

// The range is 0 to 10000, both ends included; 10001 falls back to 25 and is not cut to 10000. A
// leading zero does not mean octal, so 010 is 10 and not 8. The number too large for an int must
// fall back as well, not wrap round, and a sign, a unit or a leading blank spoils the whole value.
const WaitCase WaitCases[] = {
    {nullptr, 25}, {"", 25},     {"0", 0},        {"1", 1},      {"100", 100},  {"010", 10},
    {"10000", 10000}, {"10001", 25}, {"99999999999999", 25}, {"-5", 25}, {"20ms", 25}, {" 5", 25},
};

// The other four variables stay the same, so a different wait can come only from ESCDELAY.
TEST(TerminalTraits, EscDelaySetsTheWaitForTheRestOfAKey) {
    for (const WaitCase& c : WaitCases) {
        const TerminalEnvironment e{"xterm-256color", nullptr, nullptr, "C.UTF-8", c.EscDelay};
        EXPECT_EQ(TraitsFor(e).SequenceWaitMs, c.WaitMs) << "ESCDELAY=" << (c.EscDelay ? c.EscDelay : "(unset)");
    }
}

}  // namespace
}  // namespace selfshow::terminal
