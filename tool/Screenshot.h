#pragma once
// The model PC's screen as a picture: PNG drawn with the PC font in the 16 PC
// colours, an HTML page, or text with ANSI colour sequences.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"
#include "backends/screen/CellScreen.h"

namespace selfshow {

const CellScreen& CaptureScreen(const ModelPc& pc);

inline int AttrForeground(uint8_t attr) { return attr & 0x0F; }
inline int AttrBackground(uint8_t attr) { return attr >> 4; }
inline const Cell& CellAt(const CellScreen& screen, int row, int column) {
    return screen.Cells[row * ScreenColumns + column];
}

// Text with ANSI colour sequences, one line per row, glyphs in UTF-8.
std::string ScreenAnsi(const CellScreen& screen);
// A standalone HTML page showing the screen in a <pre>.
std::string ScreenHtml(const CellScreen& screen);
// 640 x 400 palette indices, row by row. Bit 7 of an attribute picks a bright
// background, as on a screen with blinking turned off.
std::vector<uint8_t> ScreenPixels(const CellScreen& screen);
// The pixels as a PNG file's bytes; false with a message from the PNG library.
bool ScreenPng(const CellScreen& screen, std::vector<uint8_t>& png, std::string& error);

}  // namespace selfshow
