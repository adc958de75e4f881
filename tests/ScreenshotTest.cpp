// Screenshots of the model's screen against golden files: ANSI text and HTML
// byte for byte, the PNG by its decoded pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "backends/screen/PcColours.h"
#include "tests/PngPixels.h"
#include "tests/ViewerHarness.h"
#include "tool/font/PcFont.h"
#include "tool/preview/Screenshot.h"

namespace selfshow::testing {
namespace {

// Colours, a blinking one too, the title and status commands, shades, a box
// and HTML's special characters.
const char* const GoldenSource =
    "~/H{Golden screen}~/F{F1=Help}~1EYellow on blue ~4FWhite on red~1F\n"
    "\xe2\x96\x91\xe2\x96\x92\xe2\x96\x93\xe2\x96\x88\xe2\x96\xa0 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90 <a & b> "
    "caf\xc3\xa9 ~F0blinking~1F\n";

std::string Golden(const std::string& name) {
    std::ifstream in(std::string(SELFSHOW_SOURCE_DIR) + "/tests/golden/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CellScreen GoldenScreen() {
    auto run = Simulate(GoldenSource, "");
    return CaptureScreen(run->Pc);
}

std::vector<uint8_t> Rgb(const std::vector<uint8_t>& indices) {
    std::vector<uint8_t> out;
    for (uint8_t i : indices) {
        const uint32_t c = PcColourRgb[i];
        out.insert(out.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
    }
    return out;
}

TEST(Screenshot, AnsiMatchesGolden) { EXPECT_EQ(ScreenAnsi(GoldenScreen(), Cp437), Golden("screen.ans")); }

TEST(Screenshot, HtmlMatchesGolden) { EXPECT_EQ(ScreenHtml(GoldenScreen(), Cp437), Golden("screen.html")); }

TEST(Screenshot, PngMatchesGoldenPixels) {
    const CellScreen screen = GoldenScreen();
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(ScreenPng(screen, Cp437, png, error)) << error;
    const std::vector<uint8_t> written = DecodePng(std::string(png.begin(), png.end()));
    ASSERT_EQ(written.size(), 640u * 400u * 3u);
    EXPECT_EQ(written, Rgb(ScreenPixels(screen, Cp437)));
    EXPECT_EQ(written, DecodePng(Golden("screen.png")));
}

// A cell is its glyph in the foreground over the background, eight by sixteen pixels.
TEST(Screenshot, CellsAreDrawnWithTheFontInTheirColours) {
    CellScreen screen;
    for (Cell& cell : screen.Cells) cell = Cell{' ', 0x1F};
    screen.Cells[0] = Cell{0xDB, 0x4E};  // full block
    screen.Cells[1].Char = 'A';
    const std::vector<uint8_t> pixels = ScreenPixels(screen, Cp437);
    for (int y = 0; y < PcFontHeight; ++y) {
        for (int x = 0; x < PcFontWidth; ++x) {
            const size_t at = static_cast<size_t>(y * 640 + x);
            EXPECT_EQ(pixels[at], PcFontGlyph(Cp437, 0xDB)[y] & (0x80 >> x) ? 0x0E : 0x04);
            EXPECT_EQ(pixels[at + 8], PcFontGlyph(Cp437, 'A')[y] & (0x80 >> x) ? 0x0F : 0x01);
        }
    }
    int lit = 0;
    for (int y = 0; y < PcFontHeight; ++y) lit += PcFontGlyph(Cp437, 'A')[y] != 0;
    EXPECT_GT(lit, 4);  // a real glyph, not an empty table
    for (int y = 0; y < PcFontHeight; ++y) EXPECT_EQ(PcFontGlyph(Cp437, ' ')[y], 0);
}

// Bit 7 blinks over the dark background, as in the terminal: the PNG shows
// the visible phase, ANSI asks for blinking (SGR 5), HTML animates the span.
TEST(Screenshot, BitSevenBlinksOverTheDarkBackground) {
    struct AttrCase {
        uint8_t Attr;
        uint8_t Foreground, Background;
        bool Blinking;
        const char* Ansi;
    } const cases[] = {
        {0x1F, 0x0F, 0x01, false, "\x1b[0;97;44m"},
        {0x70, 0x00, 0x07, false, "\x1b[0;30;47m"},
        {0xF0, 0x00, 0x07, true, "\x1b[0;5;30;47m"},
        {0x8E, 0x0E, 0x00, true, "\x1b[0;5;93;40m"},
        {0xC9, 0x09, 0x04, true, "\x1b[0;5;94;41m"},
    };
    for (const AttrCase& c : cases) {
        CellScreen screen;
        for (Cell& cell : screen.Cells) cell = Cell{0xDB, 0x07};  // full blocks in grey on black
        screen.Cells[0] = Cell{0xDC, c.Attr};                     // lower half block
        const std::vector<uint8_t> pixels = ScreenPixels(screen, Cp437);
        EXPECT_EQ(pixels[0], c.Background) << int{c.Attr};
        EXPECT_EQ(pixels[15 * 640], c.Foreground) << int{c.Attr};
        const std::string ansi = ScreenAnsi(screen, Cp437);
        EXPECT_EQ(ansi.substr(0, ansi.find('m') + 1), c.Ansi) << int{c.Attr};
        const std::string html = ScreenHtml(screen, Cp437);
        const std::string firstSpan = html.substr(html.find("<pre"), html.find("</span>") - html.find("<pre"));
        EXPECT_EQ(firstSpan.find("class=\"blink\"") != std::string::npos, c.Blinking) << int{c.Attr};
        char background[32];
        std::snprintf(background, sizeof background, "background-color:#%06X", unsigned{PcColourRgb[c.Background]});
        EXPECT_NE(firstSpan.find(background), std::string::npos) << int{c.Attr};
    }
}

}  // namespace
}  // namespace selfshow::testing
