#pragma once
// The PC's sixteen colours, as the colour text modes show them, by colour
// number 0-15: the low nibble of an attribute is the foreground, bits 4-6
// the background, bit 7 makes the text blink.
#include <stdint.h>

namespace selfshow {

constexpr uint32_t PcColourRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,  // 6 is brown, not dark yellow
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// ANSI colour order (red before blue) for PC colours 0-7.
constexpr uint8_t AnsiFromPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr uint8_t BlinkBit = 0x80;

// The parts of an attribute as the PC shows them with blinking on: the
// foreground colour, the background colour (0-7) and whether the text blinks.
constexpr uint8_t ForegroundOf(uint8_t attr) { return attr & 0x0F; }
constexpr uint8_t BackgroundOf(uint8_t attr) { return attr >> 4 & 0x07; }
constexpr bool Blinks(uint8_t attr) { return (attr & BlinkBit) != 0; }
// The same as a screen shows them that is blinking or not: with blinking
// off, bit 7 is the background's intensity (colours 0-15) and nothing blinks.
constexpr uint8_t ShownBackground(uint8_t attr, bool blinking) { return blinking ? BackgroundOf(attr) : attr >> 4; }
constexpr bool ShownBlinking(uint8_t attr, bool blinking) { return blinking && Blinks(attr); }

constexpr uint8_t RedOf(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 16); }
constexpr uint8_t GreenOf(uint32_t rgb) { return static_cast<uint8_t>(rgb >> 8); }
constexpr uint8_t BlueOf(uint32_t rgb) { return static_cast<uint8_t>(rgb); }

}  // namespace selfshow
