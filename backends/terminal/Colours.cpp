#include "backends/terminal/Colours.h"

namespace selfshow::terminal {

namespace {

// Code page 437 without Unicode: a look-alike ASCII character, 16 a row.
// The shades and the full block keep stand-ins of their own (░ . ▒ : ▓ % █ #),
// so that a picture keeps its shading.
constexpr char AsciiRows[] =
    " oo****.#o#mfdd*><|!PS_|^v><L-^v"   // 00h-1Fh
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"   // 80h-9Fh
    "aiounNao?--22!<>.:%|++++++|+++++"   // A0h-BFh
    "++++-++++++++=+++++++++++++#####"   // C0h-DFh
    "aBGpSsutFTOd8fen=+><()/~o..Vn2* ";  // E0h-FFh

unsigned Square(int value) { return static_cast<unsigned>(value * value); }

unsigned Distance(uint32_t a, uint32_t b) {
    return Square(int(a >> 16 & 0xFF) - int(b >> 16 & 0xFF)) + Square(int(a >> 8 & 0xFF) - int(b >> 8 & 0xFF)) +
           Square(int(a & 0xFF) - int(b & 0xFF));
}

}  // namespace

uint8_t Nearest256(uint32_t rgb) {
    constexpr uint8_t Levels[6] = {0, 95, 135, 175, 215, 255};
    auto nearestLevel = [&](uint32_t component) {
        uint8_t best = 0;
        for (uint8_t i = 1; i < 6; ++i)
            if (Square(int(Levels[i]) - int(component)) < Square(int(Levels[best]) - int(component))) best = i;
        return best;
    };
    const uint8_t r = nearestLevel(rgb >> 16 & 0xFF), g = nearestLevel(rgb >> 8 & 0xFF), b = nearestLevel(rgb & 0xFF);
    uint8_t best = static_cast<uint8_t>(16 + 36 * r + 6 * g + b);
    unsigned bestDistance =
        Distance(rgb, uint32_t{Levels[r]} << 16 | uint32_t{Levels[g]} << 8 | Levels[b]);
    for (uint8_t i = 0; i < 24; ++i) {
        const uint32_t grey = 8u + 10u * i;
        const unsigned distance = Distance(rgb, grey << 16 | grey << 8 | grey);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(232 + i);
        }
    }
    return best;
}

uint8_t AsciiStandIn(uint8_t ch, const CodePage& page) {
    if (ch >= 0x80 && page.Number != Cp437.Number) {
        // A letter of another code page stands in as the first letter of its
        // transliteration (Ж as Z, made at build time); any other byte as
        // code page 437's byte of the same glyph does, where 437 has it (box
        // lines and blocks mostly).
        const char letter = CodePageAsciiLetters[CodePageIndex(page.Number)][ch - 0x80];
        if (letter) return static_cast<uint8_t>(letter);
        uint8_t same = 0;
        return Cp437.ByteOf(page.Glyph(ch), same) ? AsciiStandIn(same, Cp437) : '?';
    }
    if (ch >= 0x20 && ch < 0x7F) return ch;
    if (ch == 0x7F) return '^';
    if (ch < 0x20) return static_cast<uint8_t>(AsciiRows[ch]);
    return static_cast<uint8_t>(AsciiRows[32 + ch - 0x80]);
}

}  // namespace selfshow::terminal
