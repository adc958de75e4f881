#pragma once
// ANSI's control sequences as the converters read them: a CSI sequence's
// parameters and final byte, and the pen that SGR sequences set, in the PC's
// attributes. The ANSI art source and text from a pipe both read colours
// through here, so a colour means the same to each.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace selfshow {

constexpr uint8_t Escape = 0x1B;

// ANSI's colour numbers (red first) as the PC's (blue first).
constexpr uint8_t PcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The pen: colours and modes as the last SGR sequences left them. A colour
// not set (-1) is the one of Base, the attribute the text starts in.
struct Pen {
    uint8_t Base = 0x07;
    int8_t Foreground = -1, Background = -1;  // ANSI order, 0 to 7
    bool Bold = false, Blink = false, Reverse = false, BrightForeground = false, BrightBackground = false;

    // Back to Base, as SGR 0 does.
    void Reset() { *this = Pen{Base}; }
    uint8_t Attribute() const {
        uint8_t fg = Foreground < 0 ? Base & 0x0F : PcColour[Foreground];
        uint8_t bg = Background < 0 ? Base >> 4 : PcColour[Background];
        if (Reverse) std::swap(fg, bg);
        if (Bold || BrightForeground) fg |= 8;
        if (Blink || BrightBackground) bg |= 8;
        return static_cast<uint8_t>(bg << 4 | fg);
    }
};

// SGR: each parameter changes the pen; skipped is told each one the PC has
// no colour for (38 and 48 take their colour's parameters with them).
void SelectGraphics(Pen& pen, const std::vector<long>& parameters, const std::function<void(long)>& skipped);

// A control sequence, ESC [ ... final, read from its ESC.
struct ControlSequence {
    enum class Ending : uint8_t { Final, Broken, Unfinished };
    Ending End = Ending::Unfinished;  // Broken: a control byte stopped it; Unfinished: the bytes ran out
    bool PrivateMode = false;         // ? = or > before the parameters
    std::vector<long> Parameters;     // -1 for one left out; each at most 9999
    uint8_t Final = 0;
    size_t Next = 0;                  // the byte after it (after the final byte, or where it stopped)
};

// The sequence whose ESC [ is at start, read up to end.
ControlSequence ReadControlSequence(const std::vector<uint8_t>& bytes, size_t start, size_t end);

// What the cells drawn with bit 7 ask it to mean: a bright background by
// ESC [ ?33h (not taken back by ?33l), or by bright backgrounds of SGR 100 to
// 107 with no blinking of SGR 5 anywhere, since the PC's bit 7 cannot give
// both. SGR 5 alone keeps its blink. Art and piped text both ask through here.
class BitSevenRequest {
public:
    // A cell drawn with the pen; only its SGR 5 or 100 to 107 count, not the colour it starts in.
    void Drawn(const Pen& pen) {
        DrewBlink = DrewBlink || pen.Blink;
        DrewBright = DrewBright || (pen.BrightBackground && !pen.Blink);
    }
    // Whether the sequence read at start is ESC [ ?33h or ?33l, the mode of
    // terminals made for art; if so it is taken.
    bool TakeMode(const std::vector<uint8_t>& bytes, size_t start, const ControlSequence& read);

    bool AsksForBrightBackgrounds() const { return Mode == 1 || (Mode < 0 && DrewBright && !DrewBlink); }
    bool AsksByMode() const { return Mode == 1; }
    bool DrewBlinkingAndBright() const { return DrewBlink && DrewBright; }

private:
    bool DrewBlink = false, DrewBright = false;
    int Mode = -1;  // the last ESC [ ?33h (1) or ?33l (0); -1 for none
};

}  // namespace selfshow
