#pragma once
// What the environment says about the terminal: whether it can show a screen
// at all, its colours, whether it takes UTF-8, and the key sequences it sends.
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
};

// The variables the choice rests on; a null pointer for one that is not set.
struct TerminalEnvironment {
    const char* Term;
    const char* ColourTerm;  // COLORTERM
    const char* NoColour;    // NO_COLOR
    const char* Locale;      // the first set of LC_ALL, LC_CTYPE and LANG
};

// The traits follow from these variables alone.
TerminalTraits TraitsFor(const TerminalEnvironment& environment);
TerminalEnvironment EnvironmentNow();
inline TerminalTraits TraitsFromEnvironment() { return TraitsFor(EnvironmentNow()); }

// Whether text starts with prefix; false for no text.
bool StartsWith(const char* text, const char* prefix);

}  // namespace selfshow::terminal
