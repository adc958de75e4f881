#pragma once
// The model PC's screen as a picture: PNG drawn with the PC font in the 16 PC
// colours, an HTML page, or text with ANSI colour sequences.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"

namespace selfshow {

constexpr int ScreenshotRows = 25;
constexpr int ScreenshotColumns = 80;

struct ScreenCells {
    std::array<uint8_t, ScreenshotRows * ScreenshotColumns> Chars{};  // code page 437
    std::array<uint8_t, ScreenshotRows * ScreenshotColumns> Attrs{};  // background high, foreground low
};

struct Rgb {
    uint8_t R, G, B;
};

// The 16 colours of a PC text screen, by attribute nibble.
constexpr std::array<Rgb, 16> PcPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

ScreenCells CaptureScreen(const ModelPc& pc);

// Text with ANSI colour sequences, one line per row, glyphs in UTF-8.
std::string ScreenAnsi(const ScreenCells& screen);
// A standalone HTML page showing the screen in a <pre>.
std::string ScreenHtml(const ScreenCells& screen);
// 640 x 400 palette indices, row by row. Bit 7 of an attribute picks a bright
// background, as on a screen with blinking turned off.
std::vector<uint8_t> ScreenPixels(const ScreenCells& screen);
// The pixels as a PNG file's bytes; false with a message from the PNG library.
bool ScreenPng(const ScreenCells& screen, std::vector<uint8_t>& png, std::string& error);

}  // namespace selfshow
