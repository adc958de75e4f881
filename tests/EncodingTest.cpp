// The code pages and UTF-8 at the tool's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/CodePage.h"
#include "tests/CodePageSamples.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

CodePage PageOf(uint16_t number) {
    CodePage page{};
    EXPECT_TRUE(FindCodePage(number, page)) << number;
    return page;
}

// Every byte of every code page survives the trip to UTF-8 and back, but
// those that show what another byte shows: NUL, a blank like a space; the
// bytes a code page leaves unassigned, blank too; and the pilcrow and section
// sign of 14h and 15h, which some code pages also have as a byte of their
// own, written back as that byte.
TEST(Encoding, EveryByteOfEveryCodePageRoundTripsThroughUtf8) {
    const std::map<uint16_t, std::map<uint8_t, uint8_t>> comesBackAs = {
        {850, {{0x14, 0xF4}, {0x15, 0xF5}}},
        {852, {{0x15, 0xF5}}},
        {857, {{0x14, 0xF4}, {0x15, 0xF5}, {0xD5, ' '}, {0xE7, ' '}, {0xF2, ' '}}},
        {863, {{0x14, 0x86}, {0x15, 0x8F}}},
    };
    ASSERT_EQ(CodePageCount, 9);
    for (const uint16_t number : CodePageNumbers) {
        const CodePage page = PageOf(number);
        const auto others = comesBackAs.find(number);
        for (int b = 0; b < 256; ++b) {
            const uint8_t byte = static_cast<uint8_t>(b);
            const std::string utf8 = CodePageToUtf8(page, &byte, 1);
            std::vector<uint8_t> back;
            std::string error;
            if (byte == '\r' || byte == '\n') continue;  // its glyph (♪, ◙) has no form: see below
            ASSERT_TRUE(Utf8ToCodePage(Bytes(utf8), page, back, error)) << number << " " << b << error;
            ASSERT_EQ(back.size(), 1u) << number << " " << b;
            uint8_t expected = b == 0 ? ' ' : byte;
            if (others != comesBackAs.end() && others->second.count(byte)) expected = others->second.at(byte);
            EXPECT_EQ(back[0], expected) << "code page " << number << ", byte " << b;
            EXPECT_EQ(page.Glyph(back[0]), page.Glyph(byte)) << "code page " << number << ", byte " << b;
        }
    }
}

// Box lines, shades and blocks stand where each code page has them; the
// control bytes show the PC's glyphs in all of them.
TEST(Encoding, BoxDrawingAndTheControlGlyphsWhereEachCodePageHasThem) {
    struct BoxCase {
        uint16_t Number;
        const char* Text;
        std::vector<uint8_t> Bytes;
    } const cases[] = {
        {437, "░▒▓█■╔═╗│☺↑", {0xB0, 0xB1, 0xB2, 0xDB, 0xFE, 0xC9, 0xCD, 0xBB, 0xB3, 0x01, 0x18}},
        {850, "░▒▓█■╔═╗│☺↑", {0xB0, 0xB1, 0xB2, 0xDB, 0xFE, 0xC9, 0xCD, 0xBB, 0xB3, 0x01, 0x18}},
        {866, "░▒▓█■╔═╗│☺↑", {0xB0, 0xB1, 0xB2, 0xDB, 0xFE, 0xC9, 0xCD, 0xBB, 0xB3, 0x01, 0x18}},
        {737, "░▒▓█■╔═╗│☺↑", {0xB0, 0xB1, 0xB2, 0xDB, 0xFE, 0xC9, 0xCD, 0xBB, 0xB3, 0x01, 0x18}},
        {852, "░▒▓█■╔═╗│☺↑", {0xB0, 0xB1, 0xB2, 0xDB, 0xFE, 0xC9, 0xCD, 0xBB, 0xB3, 0x01, 0x18}},
    };
    for (const BoxCase& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(DecodeText(Bytes(c.Text), PageOf(c.Number), bytes, error)) << c.Number << error;
        EXPECT_EQ(bytes, c.Bytes) << c.Number;
        EXPECT_EQ(CodePageToUtf8(PageOf(c.Number), bytes.data(), bytes.size()), c.Text) << c.Number;
    }
}

// The PC's glyphs of bytes 00h-1Fh, written out here rather than taken from
// the table every reader and writer shares: two entries swapped there would
// pass every round trip.
struct ControlGlyph {
    uint8_t Byte;
    const char* Utf8;
};
const ControlGlyph ControlGlyphs[] = {
    {0x00, " "}, {0x01, "☺"}, {0x02, "☻"}, {0x03, "♥"}, {0x04, "♦"}, {0x05, "♣"}, {0x06, "♠"}, {0x07, "•"},
    {0x08, "◘"}, {0x09, "○"}, {0x0A, "◙"}, {0x0B, "♂"}, {0x0C, "♀"}, {0x0D, "♪"}, {0x0E, "♫"}, {0x0F, "☼"},
    {0x10, "►"}, {0x11, "◄"}, {0x12, "↕"}, {0x13, "‼"}, {0x14, "¶"}, {0x15, "§"}, {0x16, "▬"}, {0x17, "↨"},
    {0x18, "↑"}, {0x19, "↓"}, {0x1A, "→"}, {0x1B, "←"}, {0x1C, "∟"}, {0x1D, "↔"}, {0x1E, "▲"}, {0x1F, "▼"},
};

TEST(Encoding, TheControlBytesShowThePcsGlyphsInEveryCodePage) {
    for (const uint16_t number : CodePageNumbers)
        for (const ControlGlyph& g : ControlGlyphs) {
            const std::string shown = CodePageToUtf8(PageOf(number), &g.Byte, 1);
            EXPECT_EQ(shown, g.Utf8) << "code page " << number << ", byte " << int(g.Byte);
        }
}

// A UTF-8 text of the glyphs builds to the bytes the PC draws them from; the
// line ends 0Ah and 0Dh have no stored form (they end lines), and 00h is a
// blank written as a space.
TEST(Encoding, AUtf8TextOfTheControlGlyphsBuildsToTheirBytes) {
    std::string text;
    std::vector<uint8_t> bytes;
    for (const ControlGlyph& g : ControlGlyphs)
        if (g.Byte != 0x00 && g.Byte != 0x0A && g.Byte != 0x0D) {
            text += g.Utf8;
            bytes.push_back(g.Byte);
        }
    LoadedDocument loaded;
    std::string error;
    ASSERT_TRUE(ImageFromSource(Bytes(text + "\n"), BuildSettings{}, loaded, error)) << error;
    std::vector<uint8_t> stored = StoredText(loaded);
    while (!stored.empty() && (stored.back() == '\r' || stored.back() == '\n')) stored.pop_back();
    EXPECT_EQ(stored, bytes);
}

// The samples' table has a row for each code page. Each sample converts in
// its own code page and comes back as it was, its box line too; in code page
// 437 every other sample's letters lack a form, and each one that does is
// named once, as lacking a code page 437 form.
TEST(Encoding, EachCodePagesOwnLetters) {
    const std::vector<testing::CodePageSample> samples = testing::CodePageSamples();
    for (const uint16_t number : CodePageNumbers)
        EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [&](const auto& s) { return s.Number == number; }), 1)
            << "rows of code page " << number;
    for (const testing::CodePageSample& sample : samples) {
        for (const std::string& text : {sample.Text, sample.BoxLine}) {
            DecodedText decoded;
            DecodeUtf8(Bytes(text), sample.Page(), decoded);
            EXPECT_TRUE(decoded.Faults.empty() && decoded.Tally.Uses().empty()) << sample.Number;
            EXPECT_EQ(CodePageToUtf8(sample.Page(), decoded.Bytes.data(), decoded.Bytes.size()), text) << sample.Number;
        }
        if (sample.Number == DefaultCodePage) continue;
        DecodedText decoded;
        DecodeUtf8(Bytes(sample.Text), Cp437, decoded);
        EXPECT_FALSE(decoded.Tally.Uses().empty()) << sample.Number;
        for (const CharacterUse& use : decoded.Tally.Uses()) {
            uint8_t byte = 0;
            EXPECT_FALSE(Cp437.ByteOf(use.CodePoint, byte)) << sample.Number << " " << DescribeCharacter(use.CodePoint);
        }
        for (const Finding& f : CharacterFindings(decoded.Tally, Cp437))
            EXPECT_NE(f.Message.find("code page 437"), std::string::npos) << f.Message;
    }
}

// Each character a code page lacks becomes its nearest form: a letter its
// base letter, a letter of another script its transliteration (a word as a
// word), a symbol the nearest glyph the code page draws, an emoji nothing
// (its selectors and joiners silently with it), and a character without any
// form "?". Each distinct one is one finding, at its first place, with its
// count. The transliterations are those every ICU release since 60 agrees on.
TEST(Encoding, EveryCharacterTakesItsNearestForm) {
    struct FormCase {
        uint16_t Number;
        std::string Text;
        std::string Shown;  // what the reader sees, as UTF-8 of the code page's glyphs
        std::vector<std::string> Findings;  // "LEVEL MESSAGE-PART", one for each distinct character, in order
    } const cases[] = {
        {437, "Jo\xC3\xA3o", "Joao", {"warning U+00E3 (ã) has no code page 437 form: written as 'a', without its accent"}},
        {437, "\xC8\x99i \xC4\x9F \xC4\x9E", "si g G",
         {"warning U+0219 (ș) has no code page 437 form: written as 's'", "warning U+011F (ğ)", "warning U+011E (Ğ)"}},
        {866, "S\xC3\xA3o", "Sao", {"warning U+00E3 (ã) has no code page 866 form: written as 'a'"}},
        {850, "S\xC3\xA3o", "São", {}},
        {437, "Русский", "Russkij",
         {"warning U+0420 (Р) has no code page 437 form: written as 'R', its transliteration",
          "warning U+0443 (у)", "warning U+0441 (с) has no code page 437 form: written as 's', its transliteration, here and once more",
          "warning U+043A (к)", "warning U+0438 (и)", "warning U+0439 (й)"}},
        {866, "中文", "zhong wen", {"warning U+4E2D (中) has no code page 866 form: written as 'zhong'", "warning U+6587 (文)"}},
        {437, "한국어", "hangug-eo", {"warning U+D55C (한)", "warning U+AD6D (국)", "warning U+C5B4 (어)"}},
        // Code page 437's few Greek letters are signs of mathematics: a Greek word is spelt in Latin whole.
        {437, "Σύστημα", "Systema", {"warning U+03CD (ύ)", "warning U+03B7 (η)", "warning U+03BC (μ)"}},
        {437, "Işığı ł ø", "Isigi l o", {"warning U+015F (ş)", "warning U+0131 (ı) has no code page 437 form: written as 'i', its transliteration, here and once more", "warning U+011F (ğ)", "warning U+0142 (ł)", "warning U+00F8 (ø)"}},
        {437, "Σ = 1", "Σ = 1", {}},
        {737, "Σύστημα", "Σύστημα", {}},
        {437, "e\xCC\x81t\xC3\xA9", "été", {}},  // a letter and its accent as two characters, and as one
        {437, "\xE2\x9C\x94 \xE2\x9C\x93 \xE2\x9C\x97 \xE2\x9C\x98", "√ √ x x",
         {"note U+2714 (✔) has no code page 437 form: written as '√'", "note U+2713 (✓)", "note U+2717 (✗)",
          "note U+2718 (✘)"}},
        {850, "\xE2\x9C\x94", "x", {"note U+2714 (✔) has no code page 850 form: written as 'x'"}},
        {437, "┏━┓┃╰╯", "┌─┐│└┘", {"note U+250F (┏)", "note U+2501 (━)", "note U+2513 (┓)", "note U+2503 (┃)",
                                  "note U+2570 (╰)", "note U+256F (╯)"}},
        {866, "▖▗▘▝▙", "▄▄▀▀█", {"note U+2596", "note U+2597", "note U+2598", "note U+259D", "note U+2599"}},
        {852, "▌", "▒", {"note U+258C (▌) has no code page 852 form: written as '▒'"}},
        {437, "ok \xE2\x9C\x94\xEF\xB8\x8F", "ok √", {"note U+2714 (✔)"}},
        {437, "a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80", "ab",
         {"note U+1F600 (😀) has no code page 437 form: an emoji or pictograph, left out, here and once more"}},
        {437, "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", "!", {"note U+1F44D (👍)"}},
        {437, "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7.", ".",
         {"note U+1F468 (👨)", "note U+1F469 (👩)", "note U+1F467 (👧)"}},
        {437, "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "", {"note U+1F1E9", "note U+1F1EA"}},
        {437, "x\xEE\x80\x80y\xC2\x85", "x?y?",
         {"warning U+E000 has no code page 437 form: it has none near it either, so it is written as '?'",
          "warning U+0085 has no code page 437 form"}},
        // A form is never a tilde, which would start a code: a full-width tilde before /X is no command.
        {437, "\xEF\xBD\x9E/X{a}", "?/X{a}", {"note U+FF5E (～) has no code page 437 form: written as '?'"}},
        // The PC's glyphs for LF and CR: stored as their bytes, they would end the line.
        {437, "a\xE2\x97\x99" "b\xE2\x99\xAA" "c", "a?bc",
         {"warning U+25D9 (◙) has no code page 437 form in a document (its byte, 0Ah, ends a line): it has none near "
          "it either, so it is written as '?'",
          "note U+266A (♪)"}},
        {437, "\xE2\x80\x94 \xE2\x80\x9Cq\xE2\x80\x9D \xEF\xAC\x81", "- \"q\" fi",
         {"note U+2014 (—) has no code page 437 form: written as '-'", "note U+201C", "note U+201D", "note U+FB01"}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Number) + " " + c.Text);
        const CodePage page = PageOf(c.Number);
        DecodedText decoded;
        DecodeUtf8(Bytes(c.Text), page, decoded);
        EXPECT_TRUE(decoded.Faults.empty());
        EXPECT_EQ(CodePageToUtf8(page, decoded.Bytes.data(), decoded.Bytes.size()), c.Shown);
        std::vector<Finding> findings = CharacterFindings(decoded.Tally, page);
        findings.erase(std::remove_if(findings.begin(), findings.end(),
                                      [](const Finding& f) { return f.Message.find("--codepage") != std::string::npos; }),
                       findings.end());
        ASSERT_EQ(findings.size(), c.Findings.size());
        for (size_t i = 0; i < findings.size(); ++i) {
            const std::string want = c.Findings[i];
            const std::string level = want.substr(0, want.find(' '));
            EXPECT_EQ(SeverityName(findings[i].Level), level) << findings[i].Message;
            EXPECT_NE(("x " + findings[i].Message).find(want.substr(level.size())), std::string::npos)
                << findings[i].Message;
        }
    }
}

// A character's one finding stands at its first place, lines and columns
// counted in characters, and the bytes that are not UTF-8 are faults of their own.
TEST(Encoding, EachCharacterIsOneFindingAtItsFirstPlace) {
    const std::string text = "ok\nab\xE2\x82\xAC\xFF\n\xE2\x82\xAC \xE2\x82\xAC\n";
    DecodedText decoded;
    DecodeUtf8(Bytes(text), Cp437, decoded);
    ASSERT_EQ(decoded.Faults.size(), 1u);
    EXPECT_EQ(DescribeFirstFault(decoded.Faults),
              "line 2, column 4: byte FFh is not UTF-8; a text in code page 437 is read with --encoding cp437");
    const std::vector<Finding> findings = CharacterFindings(decoded.Tally, Cp437);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].Line, 2u);
    EXPECT_EQ(findings[0].Column, 3u);
    EXPECT_EQ(findings[0].Message,
              "character U+20AC (€) has no code page 437 form: written as 'EUR', here and 2 times more");
    EXPECT_EQ(decoded.Bytes, Bytes("ok\nabEUR\x98\nEUR EUR\n"));  // the byte as its Latin-1 character, ÿ
}

// When the letters that lack a form are all letters of another code page, a
// note names it, with their count; none when no one code page has them all.
TEST(Encoding, TheCodePageThatHasAllTheLettersIsNamed) {
    struct NamedCase {
        uint16_t Number;
        std::string Text;
        const char* Says;  // nullptr: no code page is named
    } const cases[] = {
        {437, "Привет, мир", "letters of code page 866, which has all 9 of them: --codepage 866"},
        {437, "Καλημέρα ✔", "letters of code page 737, which has all 6 of them: --codepage 737"},
        {866, "Işığı", "letters of code page 857, which has all 4 of them: --codepage 857"},
        {437, "Привет Καλημέρα", nullptr},
        {437, "中文", nullptr},
    };
    for (const NamedCase& c : cases) {
        SCOPED_TRACE(c.Text);
        DecodedText decoded;
        DecodeUtf8(Bytes(c.Text), PageOf(c.Number), decoded);
        std::string named;
        for (const Finding& f : CharacterFindings(decoded.Tally, PageOf(c.Number)))
            if (f.Message.find("--codepage") != std::string::npos) named = f.Message;
        if (!c.Says) EXPECT_EQ(named, "");
        else EXPECT_NE(named.find(c.Says), std::string::npos) << named;
    }
}

// --codepage auto takes the code page that shows the most of the text's
// characters beyond ASCII as they are; 437 when they tie.
TEST(Encoding, TheCodePageThatShowsTheMost) {
    struct AutoCase {
        std::string Text;
        uint16_t Number;
    } const cases[] = {
        {"Plain English, with a pound sign: \xC2\xA3 and a frame ╔═╗", 437},
        {"Just ASCII", 437},
        {"Привет, мир! Это текст ░▒▓", 866},
        {"Καλημέρα κόσμε", 737},
        {"Ça va? Übermäßig schön, señor; ø", 850},
        {"Mostly Русский текст, a few Greek: αβγ", 866},
        {"Dobrý den, Řekněte", 852},
        {"Şişli ğüzel İstanbul", 857},
    };
    for (const AutoCase& c : cases) {
        size_t shown = 0, total = 0;
        EXPECT_EQ(BestCodePageFor(Bytes(c.Text), shown, total).Number, c.Number) << c.Text;
        EXPECT_LE(shown, total);
    }
}

}  // namespace
}  // namespace selfshow
