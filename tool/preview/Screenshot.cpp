/*
 * Turns the character cells of a finished screen into text that shows them elsewhere, as terminal
 * sequences or as a web page. Both writers walk the grid row by row, write a colour change only
 * where the attribute differs from the cell before, and pass the character through the code page
 * to UTF-8. They share the same reading of bit 7, so blinking must be given as the PC had it.
 */
#include "tool/preview/Screenshot.h"

#include "backends/screen/PcColours.h"
#include "tool/common/Hex.h"
#include "tool/sources/Encoding.h"

namespace selfshow {

namespace {

// Starts with 0, which resets the terminal, so blinking from the previous cell cannot carry over.
// Bit 3 of a colour picks the bright range and the low three bits go through AnsiFromPc, as PC and
// ANSI number colours differently: 0x1F, white on blue, gives 0;97;44.
std::string AnsiAttribute(uint8_t attr, bool blinking) {
    const int fg = ForegroundOf(attr), bg = ShownBackground(attr, blinking);
    return std::string("\x1b[0;") + (ShownBlinking(attr, blinking) ? "5;" : "") +
           std::to_string((fg & 8 ? 90 : 30) + AnsiFromPc[fg & 7]) + ";" +
           std::to_string((bg & 8 ? 100 : 40) + AnsiFromPc[bg & 7]) + "m";
}

std::string HexColour(int index) {
    const uint32_t rgb = PcColourRgb[index];
    return "#" + HexDigits(RedOf(rgb), 2) + HexDigits(GreenOf(rgb), 2) + HexDigits(BlueOf(rgb), 2);
}

std::string HtmlGlyph(const CodePage& page, uint8_t b) {
    if (b == '<') return "&lt;";
    if (b == '>') return "&gt;";
    if (b == '&') return "&amp;";
    return CodePageToUtf8(page, &b, 1);
}

}  // namespace

// Refers to the screen inside pc, not a copy: it is valid only as long as pc is.
const CellScreen& CaptureScreen(const ModelPc& pc) { return pc.Screen; }

std::string ScreenAnsi(const CellScreen& screen, const CodePage& page, bool blinking) {
    std::string out;
    for (int r = 0; r < ScreenRows; ++r) {
        // No attribute equals -1, so the first cell of a row writes its colours even if the row
        // above ended in the same ones; the reset at each row's end makes that necessary.
        int last = -1;
        for (int c = 0; c < ScreenColumns; ++c) {
            const Cell cell = screen.At(r, c);
            if (cell.Attr != last) out += AnsiAttribute(cell.Attr, blinking);
            last = cell.Attr;
            out += CodePageToUtf8(page, &cell.Char, 1);
        }
        out += "\x1b[0m\n";
    }
    return out;
}

std::string ScreenHtml(const CellScreen& screen, const CodePage& page, bool blinking) {
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>selfshow screenshot</title>\n"
        "<style>\npre.screen { display: inline-block; margin: 0; padding: 0; background: #000000;\n"
        "  font-family: \"DejaVu Sans Mono\", monospace; font-size: 16px; line-height: 1; }\n"
        // The PC's blink, as the web page paints it: 16 frames of 70 Hz shown, 16 hidden.
        "span.blink { animation: blink 0.457s step-end infinite; }\n"
        "@keyframes blink { 50% { color: transparent; } }\n"
        "</style>\n</head>\n<body>\n<pre class=\"screen\">";
    for (int r = 0; r < ScreenRows; ++r) {
        int c = 0;
        while (c < ScreenColumns) {
            const uint8_t attr = screen.At(r, c).Attr;
            out += std::string("<span") + (ShownBlinking(attr, blinking) ? " class=\"blink\"" : "") + " style=\"color:" +
                   HexColour(ForegroundOf(attr)) + ";background-color:" + HexColour(ShownBackground(attr, blinking)) +
                   "\">";
            // Starts at the cell attr was read from, so it takes at least one cell and the outer
            // loop moves on. A row in one colour becomes a single span; a change of attribute
            // closes it.
            for (; c < ScreenColumns && screen.At(r, c).Attr == attr; ++c) out += HtmlGlyph(page, screen.At(r, c).Char);
            out += "</span>";
        }
        out += "\n";
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

}  // namespace selfshow
