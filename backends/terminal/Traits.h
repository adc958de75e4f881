#pragma once
// What the environment says about the terminal: its colours, whether it
// takes UTF-8, and the key sequences it sends.
#include "backends/terminal/Colours.h"
#include "backends/terminal/KeyDecoder.h"

namespace selfshow::terminal {

struct TerminalTraits {
    ColourMode Colours;
    bool Utf8;
    KeyFlavour Flavour;
};
TerminalTraits TraitsFromEnvironment();

// Whether text starts with prefix; false for no text.
bool StartsWith(const char* text, const char* prefix);

}  // namespace selfshow::terminal
