#include "backends/terminal/KeyDecoder.h"

#include "platform/CodePage.h"
#include "platform/Keys.h"

namespace selfshow::terminal {

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr size_t LongestSequence = 16;  // anything longer is noise, not a key

struct Sequence {
    uint8_t Number;  // the leading parameter of a "~" sequence
    int8_t Key;      // as NamedKey takes it: NamedIndex(Named::...) or Fn(n)
    uint8_t Modifiers;
};

// CSI number ~ (VT220, xterm, rxvt, Linux console).
constexpr Sequence TildeKeys[] = {
    {1, NamedIndex(Named::Home), 0}, {2, NamedIndex(Named::Ins), 0},  {3, NamedIndex(Named::Del), 0},
    {4, NamedIndex(Named::End), 0},  {5, NamedIndex(Named::PgUp), 0}, {6, NamedIndex(Named::PgDn), 0},
    {7, NamedIndex(Named::Home), 0}, {8, NamedIndex(Named::End), 0},  // rxvt
    {11, Fn(1), 0},  {12, Fn(2), 0},  {13, Fn(3), 0},  {14, Fn(4), 0},  {15, Fn(5), 0},  {17, Fn(6), 0},
    {18, Fn(7), 0},  {19, Fn(8), 0},  {20, Fn(9), 0},  {21, Fn(10), 0}, {23, Fn(11), 0}, {24, Fn(12), 0},
};
// VT220 F13-F20: xterm (VT220 keyboard) and rxvt send them for Shift-F3 to Shift-F10.
constexpr Sequence ShiftedTildeXterm[] = {
    {25, Fn(3), ShiftBit}, {26, Fn(4), ShiftBit}, {28, Fn(5), ShiftBit},  {29, Fn(6), ShiftBit},
    {31, Fn(7), ShiftBit}, {32, Fn(8), ShiftBit}, {33, Fn(9), ShiftBit},  {34, Fn(10), ShiftBit},
};
// The Linux console sends the same numbers for Shift-F1 to Shift-F8.
constexpr Sequence ShiftedTildeLinux[] = {
    {25, Fn(1), ShiftBit}, {26, Fn(2), ShiftBit}, {28, Fn(3), ShiftBit}, {29, Fn(4), ShiftBit},
    {31, Fn(5), ShiftBit}, {32, Fn(6), ShiftBit}, {33, Fn(7), ShiftBit}, {34, Fn(8), ShiftBit},
};

// Final bytes of CSI and SS3 sequences that name a key by letter. rxvt's
// small letters are its arrows with a modifier: Shift after CSI, Ctrl after SS3.
struct LetterKey {
    uint8_t Final;
    int8_t Key;
    bool RxvtArrow;
};
constexpr LetterKey LetterKeys[] = {
    {'A', NamedIndex(Named::Up), false},   {'B', NamedIndex(Named::Down), false},
    {'C', NamedIndex(Named::Right), false}, {'D', NamedIndex(Named::Left), false},
    {'H', NamedIndex(Named::Home), false}, {'F', NamedIndex(Named::End), false},
    {'P', Fn(1), false}, {'Q', Fn(2), false}, {'R', Fn(3), false}, {'S', Fn(4), false},
    {'a', NamedIndex(Named::Up), true},    {'b', NamedIndex(Named::Down), true},
    {'c', NamedIndex(Named::Right), true}, {'d', NamedIndex(Named::Left), true},
};

Decoded Give(uint8_t used, Key key) { return Decoded{DecodeStatus::Key, used, key}; }
Decoded Drop(uint8_t used) { return Decoded{DecodeStatus::Dropped, used, Key{0, 0}}; }
Decoded More() { return Decoded{DecodeStatus::NeedMore, 0, Key{0, 0}}; }


Decoded DecodeUtf8(const uint8_t* bytes, size_t length, bool complete, const CodePage& page) {
    const uint8_t lead = bytes[0];
    const uint8_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (size == 0) return Drop(1);  // a continuation byte on its own
    if (length < size) return complete ? Drop(static_cast<uint8_t>(length)) : More();
    uint32_t codePoint = lead & (0x7F >> size);
    for (uint8_t i = 1; i < size; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) return Drop(i);
        codePoint = codePoint << 6 | (bytes[i] & 0x3F);
    }
    // ASCII arrives as itself, never in a longer form.
    uint8_t ch = 0;
    if (codePoint < 0x80 || !page.ByteOf(codePoint, ch)) return Drop(size);
    return Give(size, Key{0, ch});
}

struct Parameters {
    uint8_t Count;
    uint16_t Values[4];
};

uint8_t ModifiersOf(const Parameters& p) {
    return p.Count >= 2 && p.Values[1] >= 2 ? static_cast<uint8_t>(p.Values[1] - 1) : 0;
}

Decoded TildeKey(const Parameters& p, uint8_t final, uint8_t used, KeyFlavour flavour) {
    uint8_t modifiers = ModifiersOf(p);
    if (final == '^' || final == '@') modifiers |= CtrlBit;  // rxvt
    if (final == '$' || final == '@') modifiers |= ShiftBit;
    const uint16_t number = p.Count ? p.Values[0] : 0;
    for (const Sequence& s : TildeKeys)
        if (s.Number == number) return Give(used, NamedKey(s.Key, modifiers));
    const Sequence* shifted = flavour == KeyFlavour::Linux ? ShiftedTildeLinux : ShiftedTildeXterm;
    for (size_t i = 0; i < sizeof ShiftedTildeXterm / sizeof ShiftedTildeXterm[0]; ++i)
        if (shifted[i].Number == number)
            return Give(used, NamedKey(shifted[i].Key, static_cast<uint8_t>(modifiers | shifted[i].Modifiers)));
    return Drop(used);
}

Decoded LetterSequence(uint8_t final, uint8_t modifiers, uint8_t rxvtModifier, uint8_t used) {
    for (const LetterKey& letter : LetterKeys)
        if (letter.Final == final) {
            if (letter.RxvtArrow) modifiers |= rxvtModifier;
            return Give(used, NamedKey(letter.Key, modifiers));
        }
    return Drop(used);
}

// ESC [ parameters final (ECMA-48 CSI); rxvt also ends sequences in "$".
Decoded DecodeCsi(const uint8_t* bytes, size_t length, bool complete, KeyFlavour flavour) {
    if (length >= 3 && bytes[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
        if (length < 4) return complete ? Drop(3) : More();
        const uint8_t letter = bytes[3];
        if (letter >= 'A' && letter <= 'E') return Give(4, NamedKey(Fn(letter - 'A' + 1), 0));
        return Drop(4);
    }
    Parameters p{};
    bool inNumber = false, reply = false;
    for (size_t i = 2; i < length && i < LongestSequence; ++i) {
        const uint8_t b = bytes[i];
        const uint8_t used = static_cast<uint8_t>(i + 1);
        if (b >= '0' && b <= '9') {
            if (!inNumber) {
                if (p.Count < 4) ++p.Count;
                p.Values[p.Count - 1] = 0;
                inNumber = true;
            }
            uint16_t& value = p.Values[p.Count - 1];
            if (value < 1000) value = static_cast<uint16_t>(value * 10 + (b - '0'));
            continue;
        }
        if (b == ';') {
            if (!inNumber && p.Count < 4) p.Values[p.Count++] = 0;
            inNumber = false;
            continue;
        }
        if (b >= 0x3C && b <= 0x3F) {  // private markers: a terminal's reply, not a key
            reply = true;
            continue;
        }
        if (b >= 0x40 && b <= 0x7E && reply) return Drop(used);
        if (b >= 'a' && b <= 'd' && p.Count) return Drop(used);  // rxvt Shift-arrows carry no parameters
        if (b == '~' || b == '^' || b == '@' || b == '$') return TildeKey(p, b, used, flavour);
        if (b == 'Z') return Give(used, Key{0x0F, 0});  // Shift-Tab (xterm ctlseqs CBT)
        if (b >= 0x40 && b <= 0x7E)
            return LetterSequence(b, ModifiersOf(p), ShiftBit, used);
        if (b >= 0x20 && b <= 0x2F) continue;  // intermediate bytes
        return Drop(static_cast<uint8_t>(i));  // not a sequence after all; the byte starts the next key
    }
    if (length >= LongestSequence) return Drop(LongestSequence);
    return complete ? Drop(static_cast<uint8_t>(length)) : More();
}

// ESC O final (SS3): xterm's application cursor keys and F1-F4, the keypad.
Decoded DecodeSs3(const uint8_t* bytes, size_t length, bool complete) {
    size_t i = 2;
    uint8_t modifiers = 0;
    while (i < length && i < LongestSequence && bytes[i] >= '0' && bytes[i] <= '9') {  // old xterm: ESC O 5 P
        modifiers = static_cast<uint8_t>(bytes[i] - '0' >= 2 ? bytes[i] - '0' - 1 : 0);
        ++i;
    }
    if (i >= LongestSequence) return Drop(LongestSequence);  // a run of digits is no key; Used must stay above 0
    if (i >= length) {
        if (!complete) return More();
        return length == 2 ? Give(2, AltKey('O')) : Drop(static_cast<uint8_t>(length));
    }
    const uint8_t final = bytes[i];
    const uint8_t used = static_cast<uint8_t>(i + 1);
    if (final >= 'p' && final <= 'y') {
        const uint8_t digit = static_cast<uint8_t>(final - 'p');
        return Give(used, Key{KeypadScans[digit], static_cast<uint8_t>('0' + digit)});
    }
    if (final == 'n') return Give(used, Key{Scan::Del, '.'});  // keypad point
    if (final == 'M') return Give(used, PlainByte(Char::Enter));  // keypad Enter
    return LetterSequence(final, modifiers, CtrlBit, used);
}

Decoded DecodeEscape(const uint8_t* bytes, size_t length, bool complete, KeyFlavour flavour) {
    if (length == 1) return complete ? Give(1, EscKey) : More();
    const uint8_t second = bytes[1];
    if (second == '[') return DecodeCsi(bytes, length, complete, flavour);
    if (second == 'O') return DecodeSs3(bytes, length, complete);
    if (second >= 0x20 && second < 0x7F) return Give(2, AltKey(second));
    if (second == 0x7F) return Give(2, Key{0x0E, 0});  // Alt-Backspace
    return Give(1, EscKey);  // the next byte starts a key of its own
}

}  // namespace

KeyFlavour FlavourForTerm(const char* term) {
    constexpr char Linux[] = "linux";
    if (!term) return KeyFlavour::Xterm;
    for (size_t i = 0; Linux[i]; ++i)
        if (term[i] != Linux[i]) return KeyFlavour::Xterm;
    return KeyFlavour::Linux;
}


Decoded DecodeKey(const uint8_t* bytes, size_t length, bool complete, KeyFlavour flavour, bool utf8,
                  const CodePage& page) {
    if (length == 0) return More();
    const uint8_t b = bytes[0];
    if (b == Esc) return DecodeEscape(bytes, length, complete, flavour);
    if (b < 0x80) return Give(1, PlainByte(b));
    if (utf8) return DecodeUtf8(bytes, length, complete, page);
    return Give(1, Key{0, b});
}

}  // namespace selfshow::terminal
