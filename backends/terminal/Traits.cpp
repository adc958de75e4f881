#include "backends/terminal/Traits.h"

#include <stdlib.h>
#include <string.h>

namespace selfshow::terminal {

namespace {

bool Contains(const char* text, const char* part) {
    if (!text) return false;
    const size_t length = strlen(part);
    for (; *text; ++text) {
        size_t i = 0;
        while (i < length && text[i] && (text[i] | 0x20) == (part[i] | 0x20)) ++i;
        if (i == length) return true;
    }
    return false;
}

const char* LocaleName() {
    constexpr const char* Names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : Names) {
        const char* value = getenv(name);
        if (value && *value) return value;
    }
    return "";
}

}  // namespace

bool StartsWith(const char* text, const char* prefix) {
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

TerminalTraits TraitsFromEnvironment() {
    const char* term = getenv("TERM");
    const char* colourTerm = getenv("COLORTERM");
    TerminalTraits traits{ColourMode::Ansi16, Contains(LocaleName(), "utf-8") || Contains(LocaleName(), "utf8"),
                          FlavourForTerm(term)};
    if (!term || !*term || strcmp(term, "dumb") == 0 || StartsWith(term, "vt") || getenv("NO_COLOR"))
        traits.Colours = ColourMode::Monochrome;
    else if (Contains(colourTerm, "truecolor") || Contains(colourTerm, "24bit"))
        traits.Colours = ColourMode::TrueColour;
    else if (Contains(term, "256color") || Contains(colourTerm, "256"))
        traits.Colours = ColourMode::Palette256;
    return traits;
}

}  // namespace selfshow::terminal
