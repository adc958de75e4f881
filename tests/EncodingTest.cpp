// The code pages and UTF-8 at the tool's edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "platform/CodePage.h"
#include "tests/CodePageSamples.h"
#include "tool/Encoding.h"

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

// The samples' table has a row for each code page. Each sample converts in
// its own code page and comes back as it was, its box line too; in code page
// 437 all but its own text fail, each with faults naming 437.
TEST(Encoding, EachCodePagesOwnLetters) {
    const std::vector<testing::CodePageSample> samples = testing::CodePageSamples();
    for (const uint16_t number : CodePageNumbers)
        EXPECT_EQ(std::count_if(samples.begin(), samples.end(), [&](const auto& s) { return s.Number == number; }), 1)
            << "rows of code page " << number;
    for (const testing::CodePageSample& sample : samples) {
        for (const std::string& text : {sample.Text, sample.BoxLine}) {
            std::vector<uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(Utf8ToCodePage(Bytes(text), sample.Page(), bytes, error)) << sample.Number << error;
            EXPECT_EQ(CodePageToUtf8(sample.Page(), bytes.data(), bytes.size()), text) << sample.Number;
        }
        if (sample.Number == DefaultCodePage) continue;
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(Utf8ToCodePage(Bytes(sample.Text), Cp437, bytes, error)) << sample.Number;
        EXPECT_NE(error.find("has no code page 437 form"), std::string::npos) << error;
    }
}

TEST(Encoding, ACharacterWithoutAFormNamesItsPlaceAndTheCodePage) {
    struct FaultCase {
        uint16_t Number;
        std::string Text;
        const char* Error;
    } const cases[] = {
        {437, "ok\nab€\n", "line 2, column 3: character U+20AC (€) has no code page 437 form; write EUR instead"},
        {866, "ok\nЖ€\n", "line 2, column 2: character U+20AC (€) has no code page 866 form; write EUR instead"},
        {866, "é", "line 1, column 1: character U+00E9 (é) has no code page 866 form"},
        {850, "a\xFF", "line 1, column 2: byte FFh is not UTF-8; a text in code page 850 is read with --encoding cp850"},
    };
    for (const FaultCase& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(Utf8ToCodePage(Bytes(c.Text), PageOf(c.Number), bytes, error));
        EXPECT_EQ(error, c.Error);
    }
}

TEST(Encoding, EveryFaultIsReportedOnceWithTheUsualReplacement) {
    struct FaultCase {
        std::string Character;
        const char* Replacement;  // nullptr: none suggested
    };
    const FaultCase cases[] = {
        {"—", "-"}, {"–", "-"}, {"“", "\""}, {"”", "\""}, {"‘", "'"}, {"’", "'"}, {"…", "..."}, {"€", "EUR"},
        {"™", "(TM)"}, {"©", "(C)"}, {"\xE2\x82\xBF", nullptr},  // ₿
    };
    std::string text = "x\n";
    for (const FaultCase& c : cases) text += "a" + c.Character + "\xFF" + "\n";
    std::vector<uint8_t> bytes;
    std::vector<TextFault> faults;
    EXPECT_FALSE(Utf8ToCodePage(Bytes(text), Cp437, bytes, faults));
    // Each line: the character at column 2, a byte that is not UTF-8 at column 3.
    ASSERT_EQ(faults.size(), 2 * std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TextFault& character = faults[2 * i];
        const TextFault& notUtf8 = faults[2 * i + 1];
        EXPECT_EQ(character.Line, i + 2);
        EXPECT_EQ(character.Column, 2u);
        const std::string suggestion = cases[i].Replacement ? std::string("; write ") + cases[i].Replacement + " instead"
                                                            : std::string();
        EXPECT_NE(character.Message.find("(" + cases[i].Character + ") has no code page 437 form" + suggestion),
                  std::string::npos)
            << character.Message;
        if (!cases[i].Replacement) {
            EXPECT_EQ(character.Message.find("write"), std::string::npos);
        }
        EXPECT_EQ(notUtf8.Line, i + 2);
        EXPECT_EQ(notUtf8.Column, 3u);
        EXPECT_EQ(notUtf8.Message, "byte FFh is not UTF-8; a text in code page 437 is read with --encoding cp437");
    }
}

}  // namespace
}  // namespace selfshow
