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

bool IsSet(const char* value) { return value && *value; }

bool EndsWith(const char* text, const char* suffix) {
    const size_t length = strlen(text), suffixLength = strlen(suffix);
    return length >= suffixLength && strcmp(text + length - suffixLength, suffix) == 0;
}

// A DEC video terminal proper (vt52, vt100, vt220...), which has no colour;
// not an emulator whose name merely starts with the letters (vte, vt-...).
bool IsDecTerminal(const char* term) { return term[0] == 'v' && term[1] == 't' && term[2] >= '0' && term[2] <= '9'; }

ColourMode ColoursFor(const TerminalEnvironment& e) {
    // NO_COLOR set to anything but the empty text turns colour off (no-color.org).
    if (IsSet(e.NoColour) || !IsSet(e.Term)) return ColourMode::Monochrome;
    // A monochrome entry is a choice made for this terminal; COLORTERM comes from the emulator.
    if (strcmp(e.Term, "dumb") == 0 || EndsWith(e.Term, "-mono") || EndsWith(e.Term, "-m")) return ColourMode::Monochrome;
    if (Contains(e.ColourTerm, "truecolor") || Contains(e.ColourTerm, "24bit")) return ColourMode::TrueColour;
    if (Contains(e.Term, "256color") || Contains(e.ColourTerm, "256")) return ColourMode::Palette256;
    return IsDecTerminal(e.Term) ? ColourMode::Monochrome : ColourMode::Ansi16;
}

// ESCDELAY as a whole number of milliseconds up to the longest wait; anything
// else leaves the default, as a mistyped variable should not make Esc hang.
int SequenceWaitFor(const char* escDelay) {
    if (!IsSet(escDelay)) return DefaultSequenceWaitMs;
    int ms = 0;
    for (const char* at = escDelay; *at; ++at) {
        if (*at < '0' || *at > '9') return DefaultSequenceWaitMs;
        ms = ms * 10 + (*at - '0');
        if (ms > LongestSequenceWaitMs) return DefaultSequenceWaitMs;
    }
    return ms;
}

}  // namespace

bool StartsWith(const char* text, const char* prefix) {
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

TerminalTraits TraitsFor(const TerminalEnvironment& e) {
    const bool dumb = e.Term && strcmp(e.Term, "dumb") == 0;
    const bool utf8 = Contains(e.Locale, "utf-8") || Contains(e.Locale, "utf8");
    return TerminalTraits{dumb, ColoursFor(e), utf8, FlavourForTerm(e.Term), SequenceWaitFor(e.EscDelay)};
}

TerminalEnvironment EnvironmentNow() {
    const char* locale = nullptr;
    constexpr const char* LocaleNames[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : LocaleNames) {
        locale = getenv(name);
        if (IsSet(locale)) break;
    }
    return TerminalEnvironment{getenv("TERM"), getenv("COLORTERM"), getenv("NO_COLOR"), locale, getenv("ESCDELAY")};
}

}  // namespace selfshow::terminal
