#pragma once
// What the environment says about the terminal: whether it can show a screen
// at all, its colours, whether it takes UTF-8, the key sequences it sends and
// how long to wait for the rest of one.
#include "backends/terminal/Colours.h"
#include "backends/terminal/KeyDecoder.h"

namespace selfshow::terminal {

struct TerminalTraits {
    // The terminal cannot place the cursor (TERM=dumb): the document goes
    // out as plain text instead of a screen.
    bool PlainText;
    ColourMode Colours;
    bool Utf8;
    KeyFlavour Flavour;
    // How long the bytes of one key may be apart, in milliseconds. An Esc
    // byte with nothing after it is the Esc key only once this has passed,
    // so that a sequence a slow link cut in two is never taken for Esc.
    int SequenceWaitMs;
};

// The wait unless ESCDELAY asks for another, as it does for curses programs:
// long enough for a link that parts a key's bytes by 10 ms, short enough that
// the Esc key still feels immediate.
constexpr int DefaultSequenceWaitMs = 25;
constexpr int LongestSequenceWaitMs = 10000;

// The variables the choice rests on; a null pointer for one that is not set.
struct TerminalEnvironment {
    const char* Term;
    const char* ColourTerm;  // COLORTERM
    const char* NoColour;    // NO_COLOR
    const char* Locale;      // the first set of LC_ALL, LC_CTYPE and LANG
    const char* EscDelay;    // ESCDELAY: milliseconds, as curses reads it
};

// The traits follow from these variables alone.
TerminalTraits TraitsFor(const TerminalEnvironment& environment);
TerminalEnvironment EnvironmentNow();
inline TerminalTraits TraitsFromEnvironment() { return TraitsFor(EnvironmentNow()); }

// Whether text starts with prefix; false for no text.
bool StartsWith(const char* text, const char* prefix);

}  // namespace selfshow::terminal
