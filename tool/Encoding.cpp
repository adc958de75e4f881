/*
 * Converts text between UTF-8 and the bytes of a code page, and words the messages for what cannot
 * be converted. DecodeText first scans the whole input to decide whether it is UTF-8 at all, and
 * only then hands it to Utf8ToCodePage, which walks it again one code point at a time. Faults are
 * collected rather than ending the walk, so a caller can report them all or just the first. One
 * table of replacements serves both the fault messages and PlainFormOf.
 */
#include "tool/Encoding.h"

#include <cstdio>


namespace selfshow {

namespace {

// One UTF-8 sequence at i; false when malformed.
bool NextCodePoint(const std::vector<uint8_t>& s, size_t& i, char32_t& cp) {
    // The caller must ensure that i is inside s.
    const uint8_t b = s[i];
    int extra = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F;
        extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F;
        extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07;
        extra = 3;
    } else {
        // A continuation byte without a lead byte, or F8h and above.
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        // The bounds test comes first, so a sequence cut off by the end of the text is malformed
        // and not read past.
        if (i + k >= s.size() || (s[i + k] & 0xC0) != 0x80) return false;
        // Each continuation byte adds six bits: E2 80 94 gives 2, then 80h, then 2014h.
        cp = cp << 6 | (s[i + k] & 0x3F);
    }
    static constexpr char32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses a code point written in more bytes than it needs (C0 80 gives 0, below 80h),
    // surrogates, and values past the end of Unicode.
    if (cp < Smallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    // Moved only on success; after a failure i still points at the offending byte and the caller
    // must step on itself.
    i += static_cast<size_t>(extra) + 1;
    return true;
}

// False for empty or pure ASCII text, and also when a single sequence is malformed; the scan
// therefore runs on after the first character beyond ASCII.
bool IsUtf8BeyondAscii(const std::vector<uint8_t>& s) {
    bool beyond = false;
    for (size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        if (!NextCodePoint(s, i, cp)) return false;
        beyond = beyond || cp >= 0x80;
    }
    return beyond;
}

// What authors usually write instead of characters the PC cannot show.
struct Replacement {
    char32_t CodePoint;
    const char* Plain;  // empty: the character is better left out
    const char* Why;    // said with an empty Plain, or nullptr
};

constexpr Replacement Replacements[] = {
    {0x2014, "-", nullptr},   {0x2013, "-", nullptr},     {0x2212, "-", nullptr},    {0x2010, "-", nullptr},
    {0x2011, "-", nullptr},   {0x201C, "\"", nullptr},   {0x201D, "\"", nullptr},  {0x201E, "\"", nullptr},
    {0x2018, "'", nullptr},   {0x2019, "'", nullptr},     {0x201A, "'", nullptr},    {0x2026, "...", nullptr},
    {0x20AC, "EUR", nullptr}, {0x2122, "(TM)", nullptr},  {0x00A9, "(C)", nullptr},  {0x00AE, "(R)", nullptr},
    {0x2022, "*", nullptr},   {0x00D7, "x", nullptr},     {0x2192, "->", nullptr},   {0x2190, "<-", nullptr},
    {0x200B, "", "it is a zero-width space"}, {0xFEFF, "", nullptr},
};

const Replacement* ReplacementOf(char32_t cp) {
    for (const Replacement& r : Replacements)
        if (r.CodePoint == cp) return &r;
    return nullptr;
}

std::string CharacterFault(char32_t cp, const CodePage& page) {
    std::string message =
        "character " + DescribeCharacter(cp) + " has no code page " + std::to_string(page.Number) + " form";
    const Replacement* r = ReplacementOf(cp);
    if (!r) return message;
    // Three outcomes: U+2019 gives its plain form, U+200B "nothing (it is a zero-width space)",
    // and U+FEFF, which has no reason in the table, just "nothing".
    const std::string instead = *r->Plain ? r->Plain : r->Why ? std::string("nothing (") + r->Why + ")" : "nothing";
    return message + "; write " + instead + " instead";
}

}  // namespace

std::string DescribeCharacter(char32_t cp) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
    // Utf8Of takes 16 bits, so a code point above FFFFh is named by number alone; the cast would
    // turn U+1F600 into U+F600.
    const std::string glyph = cp >= 0x80 && cp <= 0xFFFF ? Utf8Of(static_cast<char16_t>(cp)) : "";
    return std::string(hex) + (glyph.empty() ? "" : " (" + glyph + ")");
}

std::string ByteName(uint8_t byte) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02Xh", unsigned{byte});
    return hex;
}

std::string Utf8Of(char16_t glyph) {
    char utf8[3];
    // The buffer has no terminating zero, so the length must be passed along.
    return std::string(utf8, static_cast<size_t>(EncodeUtf8(glyph, utf8)));
}

// An empty string and nullptr differ: the first means leave the character out, the second that the
// table has no advice.
const char* PlainFormOf(char32_t cp) {
    const Replacement* r = ReplacementOf(cp);
    return r ? r->Plain : nullptr;
}

bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::vector<TextFault>& faults) {
    out.clear();
    faults.clear();
    uint32_t line = 1, column = 1;
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        uint8_t byte = '?';
        if (!NextCodePoint(utf8, i, cp)) {
            char hex[40];
            std::snprintf(hex, sizeof hex, "byte %02Xh is not UTF-8", unsigned{utf8[i]});
            const std::string number = std::to_string(page.Number);
            faults.push_back(TextFault{line, column, std::string(hex) + "; a text in code page " + number +
                                                         " is read with --encoding cp" + number});
            cp = utf8[i++];
        } else if (!page.ByteOf(cp, byte)) {
            faults.push_back(TextFault{line, column, CharacterFault(cp, page), cp});
            // Set again, so the output does not depend on what ByteOf leaves in byte when it
            // fails.
            byte = '?';
        }
        out.push_back(byte);
        // Only LF starts a new line; a CR counts as a column.
        if (cp == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // Even on false, out holds the whole text, with one byte for each character or malformed byte.
    return faults.empty();
}

bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::string& error) {
    std::vector<TextFault> faults;
    if (Utf8ToCodePage(utf8, page, out, faults)) return true;
    error = DescribeFirstFault(faults);
    return false;
}

std::string DescribeFirstFault(const std::vector<TextFault>& faults) {
    // Faults are added in text order, so the front one is the earliest.
    const TextFault& first = faults.front();
    return "line " + std::to_string(first.Line) + ", column " + std::to_string(first.Column) + ": " + first.Message;
}

bool DecodeText(const std::vector<uint8_t>& bytes, const CodePage& page, std::vector<uint8_t>& out,
                std::string& error) {
    // One malformed sequence makes the whole input code page bytes: "caf" with E9h is copied as it
    // is, while "caf" with C3h A9h is converted. Past this test the only faults left are
    // characters the code page lacks.
    if (!IsUtf8BeyondAscii(bytes)) {
        out = bytes;
        return true;
    }
    return Utf8ToCodePage(bytes, page, out, error);
}

std::string CodePageToUtf8(const CodePage& page, const uint8_t* bytes, size_t count) {
    std::string out;
    char buffer[3];
    // Every byte goes through Glyph, line ends included, which is why StoredAsUtf8 handles LF
    // before it calls here.
    for (size_t i = 0; i < count; ++i) out.append(buffer, static_cast<size_t>(EncodeUtf8(page.Glyph(bytes[i]), buffer)));
    return out;
}

}  // namespace selfshow
