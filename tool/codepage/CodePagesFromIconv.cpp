// Build step: asks the C library's iconv for the characters of bytes 80h-FFh
// of every code page the viewer knows and writes them as constexpr tables
// (platform/CodePage.h uses them), with the capitals search folds to (the C
// library's case mapping) and the ASCII letters a terminal without UTF-8
// shows (ICU's transliteration). The list below is the one place that names
// the code pages. Bytes 00h-7Fh are the same in all of them: ASCII, and the
// PC's own glyphs for the control bytes, which iconv does not know.
#include <iconv.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <clocale>
#include <cstdint>
#include <cwctype>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct KnownPage {
    unsigned Number;
    const char* IconvName;
    const char* Language;  // for the header's reader
};

constexpr KnownPage Pages[] = {
    {437, "IBM437", "the American PC's"},
    {850, "IBM850", "Western Europe"},
    {852, "IBM852", "Central Europe"},
    {857, "IBM857", "Turkish"},
    {860, "IBM860", "Portuguese"},
    {863, "IBM863", "Canadian French"},
    {865, "IBM865", "Nordic"},
    {866, "IBM866", "Russian"},
    {737, "CP737", "Greek"},
};

// The capital of every byte 80h-FFh of a code page, as the viewer's search
// folds them (a to z below 80h in all): none in code page 437 (what its readers have always had), and in
// the others every small letter whose capital the code page also has, as the
// C library's Unicode case mapping pairs them (а/А, é/É, σ and ς/Σ, ç/Ç).
std::string Capitals(const char32_t (&upper)[128], bool lettersBeyondAscii) {
    const auto glyph = [&](unsigned byte) -> char32_t { return byte < 0x80 ? byte : upper[byte - 0x80]; };
    std::string row = "    {";
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        unsigned capital = byte;
        const char32_t small = glyph(byte);
        if (lettersBeyondAscii && small) {
            const auto big = static_cast<char32_t>(std::towupper(static_cast<wint_t>(small)));
            for (unsigned other = 0x41; big != small && other < 0x100; ++other)
                if ((other < 0x5B || other >= 0x80) && glyph(other) == big) {
                    capital = other;
                    break;
                }
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", capital);
        row += std::string(byte == 0x80 ? "" : byte % 16 ? ", " : ",\n     ") + hex;
    }
    return row + "},\n";
}

// The ASCII letter that stands in for each letter of bytes 80h-FFh on a
// terminal without UTF-8, where a cell holds one character: the first letter
// of its transliteration (ICU's Any-Latin, then Latin-ASCII: Ж as Z, ä as a,
// Ω as O); 0 for a byte that is no letter, which keeps its look-alike.
std::string AsciiLetters(icu::Transliterator* toAscii, const char32_t (&upper)[128]) {
    std::string row = "    {";
    for (unsigned byte = 0x80; byte < 0x100; ++byte) {
        const char32_t glyph = upper[byte - 0x80];
        char letter = 0;
        if (glyph && u_isalpha(static_cast<UChar32>(glyph))) {
            icu::UnicodeString text(static_cast<UChar32>(glyph));
            toAscii->transliterate(text);
            const UChar first = text.length() ? text.charAt(0) : 0;
            if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) letter = static_cast<char>(first);
        }
        char shown[8];
        if (letter) std::snprintf(shown, sizeof shown, "'%c'", letter);
        else std::snprintf(shown, sizeof shown, "0");
        row += std::string(byte == 0x80 ? "" : byte % 16 ? ", " : ",\n     ") + shown;
    }
    return row + "},\n";
}

// The character of one byte, or 0 where the code page leaves the byte unassigned.
bool CharacterOf(iconv_t convert, unsigned byte, char32_t& character) {
    char in = static_cast<char>(byte);
    uint8_t out[8] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
        character = 0;
        return true;
    }
    if (sizeof out - outLeft != 4) return false;  // one byte gives one character in these code pages
    character = char32_t{out[0]} << 24 | char32_t{out[1]} << 16 | char32_t{out[2]} << 8 | out[3];
    return character <= 0xFFFF;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: CodePagesFromIconv OUT.h\n");
        return 2;
    }
    // The case mapping of Unicode, not of a language: any UTF-8 locale the C library has.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "en_US.UTF-8")) {
        std::fprintf(stderr, "CodePagesFromIconv: the C library has no UTF-8 locale (C.UTF-8)\n");
        return 1;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Transliterator* toAscii = icu::Transliterator::createInstance("Any-Latin; Latin-ASCII", UTRANS_FORWARD, status);
    if (U_FAILURE(status) || !toAscii) {
        std::fprintf(stderr, "CodePagesFromIconv: ICU has no Any-Latin; Latin-ASCII transliterator\n");
        return 1;
    }
    std::string numbers, halves, capitals, letters;
    for (const KnownPage& page : Pages) {
        char32_t upper[128] = {};
        iconv_t convert = iconv_open("UTF-32BE", page.IconvName);
        if (convert == reinterpret_cast<iconv_t>(-1)) {
            std::fprintf(stderr, "CodePagesFromIconv: the C library's iconv does not know %s\n", page.IconvName);
            return 1;
        }
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(page.Number);
        halves += "    // " + std::to_string(page.Number) + ": " + page.Language + " (iconv " + page.IconvName +
                  ")\n    {";
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            char32_t character = 0;
            if (!CharacterOf(convert, byte, character)) {
                std::fprintf(stderr, "CodePagesFromIconv: %s byte %02Xh is no single character\n", page.IconvName,
                             byte);
                return 1;
            }
            upper[byte - 0x80] = character;
            char hex[16];
            std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(character));
            halves += std::string(byte == 0x80 ? "" : byte % 8 ? ", " : ",\n     ") + hex;
        }
        halves += "},\n";
        capitals += "    // " + std::to_string(page.Number) + "\n" + Capitals(upper, page.Number != Pages[0].Number);
        letters += "    // " + std::to_string(page.Number) + "\n" + AsciiLetters(toAscii, upper);
        iconv_close(convert);
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated at build time from the C library's iconv by tool/codepage/CodePagesFromIconv.cpp.\n"
           "#pragma once\n#include <stdint.h>\n\nnamespace selfshow {\n\n"
           "inline constexpr int CodePageCount = "
        << std::size(Pages) << ";\n"
        << "// The code pages' numbers, the first the default.\n"
           "inline constexpr uint16_t CodePageNumbers[CodePageCount] = {"
        << numbers
        << "};\n"
           "// The characters of bytes 80h-FFh, in the order of CodePageNumbers; 0 where none is assigned.\n"
           "inline constexpr char16_t CodePageUpperHalves[CodePageCount][128] = {\n"
        << halves
        << "};\n"
           "// The capital of each byte 80h-FFh, as search folds capitals and small letters (below 80h: a-z in\n"
           "// all): none in the first, the default; every pair of the code page in the others.\n"
           "inline constexpr uint8_t CodePageUpperCapitals[CodePageCount][128] = {\n"
        << capitals
        << "};\n"
           "// The ASCII letter a terminal without UTF-8 shows for each letter of bytes 80h-FFh (the first of its\n"
           "// transliteration, from ICU); 0 for a byte that is no letter.\n"
           "inline constexpr char CodePageAsciiLetters[CodePageCount][128] = {\n"
        << letters << "};\n\n}  // namespace selfshow\n";
    delete toAscii;
    return out ? 0 : 1;
}
