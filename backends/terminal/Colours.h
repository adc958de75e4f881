#pragma once
// How a terminal shows the PC's colours and characters: the colour mode it
// takes, the nearest entry of the 256-colour palette, and ASCII look-alikes
// for a terminal without Unicode.
#include <stdint.h>

#include "backends/screen/PcColours.h"
#include "platform/CodePage.h"

namespace selfshow::terminal {

enum class ColourMode : uint8_t { TrueColour, Palette256, Ansi16, Monochrome };

// The nearest entry of the xterm 256-colour palette (6x6x6 cube from 16, grey ramp from 232).
uint8_t Nearest256(uint32_t rgb);

// What a byte looks like without Unicode.
uint8_t AsciiStandIn(uint8_t ch, const CodePage& page);

}  // namespace selfshow::terminal
