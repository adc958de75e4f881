// Code page 437 and UTF-8 at the tool's edges.
#include <gtest/gtest.h>

#include "platform/Cp437.h"
#include "tool/Encoding.h"

namespace selfshow {
namespace {

// Every byte but NUL, which shows as a blank and so comes back as a space,
// survives the trip to UTF-8 and back.
TEST(Encoding, EveryCodePage437ByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        const std::string utf8 = Cp437ToUtf8(&byte, 1);
        std::vector<uint8_t> back;
        std::string error;
        ASSERT_TRUE(Utf8ToCp437(std::vector<uint8_t>(utf8.begin(), utf8.end()), back, error)) << b << error;
        ASSERT_EQ(back.size(), 1u) << b;
        EXPECT_EQ(back[0], b == 0 ? ' ' : b) << b;
    }
}

TEST(Encoding, GlyphsOfTheDeliveredDocument) {
    const std::string text = "░▒▓█■";
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(DecodeText(std::vector<uint8_t>(text.begin(), text.end()), bytes, error)) << error;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xB0, 0xB1, 0xB2, 0xDB, 0xFE}));
    EXPECT_EQ(Cp437ToUtf8(bytes.data(), bytes.size()), text);
}

TEST(Encoding, ACharacterWithoutACodePage437FormNamesItsPlace) {
    const std::string text = "ok\nab€\n";
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(Utf8ToCp437(std::vector<uint8_t>(text.begin(), text.end()), bytes, error));
    EXPECT_EQ(error, "line 2, column 3: character U+20AC (€) has no code page 437 form; write EUR instead");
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
    EXPECT_FALSE(Utf8ToCp437(std::vector<uint8_t>(text.begin(), text.end()), bytes, faults));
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
