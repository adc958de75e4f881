#pragma once
// The model PC's screen as a picture: PNG drawn with the PC font of the
// document's code page in the 16 PC colours, an HTML page, or text with ANSI
// colour sequences, each cell the glyph its byte has in that code page.
#include <cstdint>
#include <string>
#include <vector>

#include "backends/model/ModelPc.h"
#include "backends/screen/CellScreen.h"
#include "platform/CodePage.h"

namespace selfshow {

const CellScreen& CaptureScreen(const ModelPc& pc);

// Text with ANSI colour sequences, one line per row, glyphs in UTF-8; bit 7
// of an attribute blinks (SGR 5) over the dark background, as in the terminal.
std::string ScreenAnsi(const CellScreen& screen, const CodePage& page);
// A standalone HTML page showing the screen in a <pre>; text whose attribute
// has bit 7 blinks over the dark background (a CSS animation).
std::string ScreenHtml(const CellScreen& screen, const CodePage& page);
// 640 x 400 palette indices, row by row: blinking text in its visible phase,
// over the dark background that bit 7 leaves.
std::vector<uint8_t> ScreenPixels(const CellScreen& screen, const CodePage& page);
// The pixels as a PNG file's bytes; false with a message from the PNG library.
bool ScreenPng(const CellScreen& screen, const CodePage& page, std::vector<uint8_t>& png, std::string& error);

}  // namespace selfshow
