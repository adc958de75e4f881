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

// Each takes whether the screen blinks (ModelPc::Blinking): while it does,
// bit 7 of an attribute makes its text blink over the dark background; with
// blinking off, as a document may ask, bit 7 gives the bright background.

// Text with ANSI colour sequences, one line per row, glyphs in UTF-8; blinking
// text is SGR 5, as in the terminal, a bright background SGR 100-107.
std::string ScreenAnsi(const CellScreen& screen, const CodePage& page, bool blinking = true);
// A standalone HTML page showing the screen in a <pre>; blinking text is a CSS animation.
std::string ScreenHtml(const CellScreen& screen, const CodePage& page, bool blinking = true);
// 640 x 400 palette indices, row by row: blinking text in its visible phase.
std::vector<uint8_t> ScreenPixels(const CellScreen& screen, const CodePage& page, bool blinking = true);
// The pixels as a PNG file's bytes; false with a message from the PNG library.
bool ScreenPng(const CellScreen& screen, const CodePage& page, std::vector<uint8_t>& png, std::string& error,
               bool blinking = true);

}  // namespace selfshow
