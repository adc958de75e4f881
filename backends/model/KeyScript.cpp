/*
 * Turns the text of a key script into a list of scan code and character pairs, each with the ticks
 * that pass before it is due. ParseKeyScript walks the script once, telling apart white space,
 * quoted text, tick delays and key tokens. Quoted text becomes one key per character, through
 * UsScanCode for ASCII and TypedInPage for the rest, while ParseToken tries the name table, then
 * F1 to F10, raw hex pairs and modified keys. The first error stops the walk with a message, and
 * the list then still holds the keys parsed before it.
 */
#include "backends/model/KeyScript.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/Keys.h"
#include "codes/Codes.h"

namespace selfshow {

namespace {

struct KeyName {
    std::string_view Name;
    Key Pressed;
};

// Matched whole and with case by ParseToken before its other forms. F11, F12, Ctrl-[ and
// Ctrl-Backspace have to stand here, because the numbered and modified forms stop at F10 and at
// capital letters.
constexpr KeyName KeyNames[] = {
    {"Esc", EscKey},
    {"Enter", PlainByte(Char::Enter)},
    {"Tab", PlainByte('\t')},
    {"Backspace", PlainByte(Char::Backspace)},
    {"Space", PlainByte(Char::Space)},
    {"Up", NamedKey(Named::Up)},
    {"Down", NamedKey(Named::Down)},
    {"Left", NamedKey(Named::Left)},
    {"Right", NamedKey(Named::Right)},
    {"Home", NamedKey(Named::Home)},
    {"End", NamedKey(Named::End)},
    {"PgUp", NamedKey(Named::PgUp)},
    {"PgDn", NamedKey(Named::PgDn)},
    {"Ins", NamedKey(Named::Ins)},
    {"Del", NamedKey(Named::Del)},
    {"F11", NamedKey(Fn(11))},
    {"F12", NamedKey(Fn(12))},
    {"Ctrl-[", Key{UsScanCode('['), Char::Esc}},
    {"Ctrl-Backspace", Key{PlainByte(Char::Backspace).Scan, 0x7F}},
    {"KP0", Key{KeypadScans[0], '0'}},
    {"KP1", Key{KeypadScans[1], '1'}},
    {"KP2", Key{KeypadScans[2], '2'}},
    {"KP3", Key{KeypadScans[3], '3'}},
    {"KP4", Key{KeypadScans[4], '4'}},
    {"KP5", Key{KeypadScans[5], '5'}},
    {"KP6", Key{KeypadScans[6], '6'}},
    {"KP7", Key{KeypadScans[7], '7'}},
    {"KP8", Key{KeypadScans[8], '8'}},
    {"KP9", Key{KeypadScans[9], '9'}},
    {"KP.", Key{NamedKey(Named::Del).Scan, '.'}},
};

}  // namespace

std::string KeyScriptNames() {
    std::string names = "the keys are";
    // Names come from the table, so a new entry shows up by itself; the ranges in the closing text
    // are written by hand and have to follow ParseToken and ParseModifiedKey.
    for (const KeyName& key : KeyNames) names += " " + std::string(key.Name);
    return names + ", F1 to F10, Shift-, Ctrl- and Alt- with F1 to F10, Ctrl- and Alt- with a capital letter";
}

namespace {

// Up to 2^32 - 1, the range of the model's clock.
bool ParseNumber(std::string_view text, uint32_t& value) {
    // Ten digits are enough for 4294967295 and keep the sum far inside 64 bits, so the range check
    // can wait until after the loop. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return false;
    uint64_t wide = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        wide = wide * 10 + static_cast<uint64_t>(c - '0');
    }
    if (wide > UINT32_MAX) return false;
    value = static_cast<uint32_t>(wide);
    return true;
}

bool ParseHexByte(std::string_view text, uint8_t& value) {
    if (text.size() != 2 || !IsHexDigit(static_cast<uint8_t>(text[0])) || !IsHexDigit(static_cast<uint8_t>(text[1])))
        return false;
    value = HexByte(static_cast<uint8_t>(text[0]), static_cast<uint8_t>(text[1]));
    return true;
}

// Shift-, Ctrl- and Alt- with F1 to F10, Ctrl- and Alt- with a letter.
bool ParseModifiedKey(std::string_view token, Key& key) {
    struct Modifier {
        std::string_view Prefix;
        uint8_t Bit;
        bool Letters;
        bool CtrlChar;
    };
    constexpr Modifier Modifiers[] = {
        {"Shift-", ShiftBit, false, false}, {"Ctrl-", CtrlBit, true, true}, {"Alt-", AltBit, true, false}};
    for (const Modifier& m : Modifiers) {
        if (token.substr(0, m.Prefix.size()) != m.Prefix) continue;
        const std::string_view rest = token.substr(m.Prefix.size());
        uint32_t n = 0;
        // The size test comes first so that rest[1] exists. Refusing a leading zero leaves one
        // spelling per key: F1 passes, F01 does not.
        if (rest.size() >= 2 && rest[0] == 'F' && ParseNumber(rest.substr(1), n) && n >= 1 && n <= 10 &&
            rest[1] != '0') {
            key = NamedKey(Fn(static_cast<int>(n)), m.Bit);
            return true;
        }
        if (m.Letters && rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') {
            // Ctrl turns the letter into its control code, so Ctrl-C gives 'C' - 'A' + 1 = 3; Alt
            // keeps the letter's scan code with character 0.
            key = Key{UsScanCode(static_cast<uint8_t>(rest[0])),
                      m.CtrlChar ? static_cast<uint8_t>(rest[0] - 'A' + 1) : uint8_t{0}};
            return true;
        }
    }
    return false;
}

bool ParseToken(std::string_view token, Key& key) {
    for (const KeyName& named : KeyNames) {
        if (named.Name == token) {
            key = named.Pressed;
            return true;
        }
    }
    uint32_t n = 0;
    if (token.size() >= 2 && token[0] == 'F' && token[1] != '0' && ParseNumber(token.substr(1), n) && n >= 1 &&
        n <= 10) {
        key = NamedKey(Fn(static_cast<int>(n)));
        return true;
    }
    // A raw pair, scan code first: k:1E:61 gives scan 1Eh and character 61h. If the second half is
    // bad, key.Scan is already overwritten, so key counts only when the result is true.
    if (token.size() == 7 && token.substr(0, 2) == "k:" && token[4] == ':')
        return ParseHexByte(token.substr(2, 2), key.Scan) && ParseHexByte(token.substr(5, 2), key.Char);
    return ParseModifiedKey(token, key);
}

}  // namespace


// A UTF-8 character of typed text from its lead byte at i (moved past it): the byte of the code page; false when
// the bytes are no UTF-8 character or the code page lacks it.
bool TypedInPage(std::string_view script, size_t& i, const CodePage& page, uint8_t& byte) {
    const auto lead = static_cast<uint8_t>(script[i]);
    // A continuation byte, 80h to BFh, cannot lead and gets size 0.
    const size_t size = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (size == 0 || i + size > script.size()) return false;
    // Keeps the lead byte's payload bits. For C3 A9 the size is 2 and the mask 1Fh, leaving 3; the
    // loop then makes 3 << 6 | 29h = E9h.
    char32_t cp = lead & (0x7F >> size);
    for (size_t k = 1; k < size; ++k) {
        const auto next = static_cast<uint8_t>(script[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        cp = cp << 6 | (next & 0x3F);
    }
    // A value below 80h here is ASCII spelled in too many bytes, and is refused. The position
    // moves only on success.
    if (cp < 0x80 || !page.ByteOf(cp, byte)) return false;
    i += size;
    return true;
}

bool ParseKeyScript(std::string_view script, std::vector<ScriptKey>& keys, std::string& error, const CodePage& page) {
    keys.clear();
    uint32_t delay = 0;
    size_t i = 0;
    // Gives the key the delay gathered so far and starts again from zero: +5 +3 Up Down makes Up
    // due after 8 ticks and Down after 0. A delay with no key behind it is dropped.
    auto add = [&](Key key) {
        keys.push_back(ScriptKey{delay, key});
        delay = 0;
    };
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        if (script[i] == '"') {  // typed text
            const size_t start = i++;
            bool closed = false;
            while (i < script.size()) {
                uint8_t inPage = 0;
                // Tested before quotes and backslashes, so everything below this branch handles
                // plain ASCII.
                if (static_cast<uint8_t>(script[i]) >= 0x80) {
                    const size_t at = i;
                    if (!TypedInPage(script, i, page, inPage)) {
                        error = "key script: typed text holds a character that code page " +
                                std::to_string(page.Number) + " lacks, at byte " + std::to_string(at) + " of the script";
                        return false;
                    }
                    add(Key{0, inPage});
                    continue;
                }
                char c = script[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // The end of the script is checked before the byte is read, so a backslash as
                    // the last byte is an error too.
                    if (i >= script.size() || (script[i] != '"' && script[i] != '\\')) {
                        error = "key script: only \\\" and \\\\ may follow a backslash in \"" +
                                std::string(script.substr(start, i - start)) + "\"";
                        return false;
                    }
                    c = script[i++];
                }
                const uint8_t scan = UsScanCode(static_cast<uint8_t>(c));
                if (scan == 0) {
                    char shown[8];
                    std::snprintf(shown, sizeof shown, "%02X", static_cast<unsigned char>(c));
                    error = std::string("key script: byte ") + shown + "h in typed text has no key on a US keyboard";
                    return false;
                }
                add(Key{scan, static_cast<uint8_t>(c)});
            }
            if (!closed) {
                error = "key script: typed text without its closing quote: " + std::string(script.substr(start));
                return false;
            }
            continue;
        }
        // A token runs to the next white space, so a quote inside it does not begin typed text. It
        // holds at least one byte, which makes token[0] valid below.
        size_t end = i;
        while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
        const std::string_view token = script.substr(i, end - i);
        i = end;
        uint32_t ticks = 0;
        if (token[0] == '+') {
            // Compares with the room left, since the sum itself could wrap: after 4294967290
            // ticks, +5 still fits and +6 is refused. A lone + fails as an empty number.
            if (!ParseNumber(token.substr(1), ticks) || ticks > UINT32_MAX - delay) {
                error = "key script: bad tick delay '" + std::string(token) + "'";
                return false;
            }
            delay += ticks;
            continue;
        }
        Key key{};
        if (!ParseToken(token, key)) {
            error = "key script: unknown key '" + std::string(token) + "'; " + KeyScriptNames() +
                    "; a letter or other typed text goes in quotes, as \"q\"";
            return false;
        }
        add(key);
    }
    return true;
}

}  // namespace selfshow
