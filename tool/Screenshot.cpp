/*
 * Turns a grid of character cells into ANSI text, an HTML page or a PNG. Each form splits a cell's
 * attribute byte into a foreground (low four bits) and a background (high four bits), both indices
 * into the 16 PC colours. The two text forms convert characters from code page 437 to UTF-8 and
 * write a colour once for a run of equal attributes. The PNG form first paints palette indices
 * from the font's glyph rows, then hands them to libpng with a matching colour map.
 */
#include "tool/Screenshot.h"

#include <png.h>

#include <cstdio>

#include "backends/screen/PcColours.h"
#include "tool/Encoding.h"
#include "tool/PcFont.h"

namespace selfshow {

namespace {

constexpr int PixelWidth = ScreenColumns * PcFontWidth;
constexpr int PixelHeight = ScreenRows * PcFontHeight;

int Foreground(uint8_t attr) { return attr & 0x0F; }
int Background(uint8_t attr) { return attr >> 4; }

// Starts with a reset, so nothing carries over from the attribute before. Bit 3 of a colour picks
// the bright range: attribute 1Eh has foreground 14, giving 90 plus the entry for 6, and
// background 1, giving 40 plus the entry for 1.
std::string AnsiAttribute(uint8_t attr) {
    const int fg = Foreground(attr), bg = Background(attr);
    return "\x1b[0;" + std::to_string((fg & 8 ? 90 : 30) + AnsiFromPc[fg & 7]) + ";" +
           std::to_string((bg & 8 ? 100 : 40) + AnsiFromPc[bg & 7]) + "m";
}

std::string HexColour(int index) {
    const uint32_t rgb = PcColourRgb[index];
    // Room for "#RRGGBB" and the closing null, with nothing to spare.
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
    return out;
}

// The three characters HTML would read as markup become entities; the rest go out as UTF-8, which
// the page declares as its charset.
std::string HtmlGlyph(uint8_t b) {
    if (b == '<') return "&lt;";
    if (b == '>') return "&gt;";
    if (b == '&') return "&amp;";
    return Cp437ToUtf8(&b, 1);
}

const Cell& At(const CellScreen& screen, int row, int column) { return screen.Cells[row * ScreenColumns + column]; }

}  // namespace

const CellScreen& CaptureScreen(const ModelPc& pc) { return pc.Screen(); }

std::string ScreenAnsi(const CellScreen& screen) {
    std::string out;
    for (int r = 0; r < ScreenRows; ++r) {
        // No attribute byte equals -1, so the first cell of a row always writes its colours. It
        // has to, as the row before ended with a reset.
        int last = -1;
        for (int c = 0; c < ScreenColumns; ++c) {
            const uint8_t attr = At(screen, r, c).Attr;
            if (attr != last) out += AnsiAttribute(attr);
            last = attr;
            out += Cp437ToUtf8(&At(screen, r, c).Char, 1);
        }
        // Resetting before the line end keeps a row's background from running on to the right of
        // the screen or into the next line.
        out += "\x1b[0m\n";
    }
    return out;
}

std::string ScreenHtml(const CellScreen& screen) {
    std::string out =
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>selfshow screenshot</title>\n"
        "<style>\npre.screen { display: inline-block; margin: 0; padding: 0; background: #000000;\n"
        "  font-family: \"DejaVu Sans Mono\", monospace; font-size: 16px; line-height: 1; }\n"
        "</style>\n</head>\n<body>\n<pre class=\"screen\">";
    for (int r = 0; r < ScreenRows; ++r) {
        int c = 0;
        while (c < ScreenColumns) {
            const uint8_t attr = At(screen, r, c).Attr;
            out += "<span style=\"color:" + HexColour(Foreground(attr)) +
                   ";background-color:" + HexColour(Background(attr)) + "\">";
            // The first cell always matches its own attribute, so every span holds at least one
            // character and the outer loop moves on.
            for (; c < ScreenColumns && At(screen, r, c).Attr == attr; ++c)
                out += HtmlGlyph(At(screen, r, c).Char);
            out += "</span>";
        }
        out += "\n";
    }
    out += "</pre>\n</body>\n</html>\n";
    return out;
}

std::vector<uint8_t> ScreenPixels(const CellScreen& screen) {
    std::vector<uint8_t> pixels(static_cast<size_t>(PixelWidth * PixelHeight));
    for (int r = 0; r < ScreenRows; ++r) {
        for (int c = 0; c < ScreenColumns; ++c) {
            const uint8_t attr = At(screen, r, c).Attr;
            const uint8_t* glyph = PcFontGlyphs[At(screen, r, c).Char];
            for (int y = 0; y < PcFontHeight; ++y) {
                // The first pixel of this glyph row. For the cell at row 1, column 2, with y at 0,
                // that is (16 + 0) * 640 + 16 = 10256.
                uint8_t* line = &pixels[static_cast<size_t>((r * PcFontHeight + y) * PixelWidth + c * PcFontWidth)];
                for (int x = 0; x < PcFontWidth; ++x)
                    line[x] = static_cast<uint8_t>(glyph[y] & (0x80 >> x) ? Foreground(attr) : Background(attr));
            }
        }
    }
    return pixels;
}

bool ScreenPng(const CellScreen& screen, std::vector<uint8_t>& png, std::string& error) {
    const std::vector<uint8_t> pixels = ScreenPixels(screen);
    uint8_t colourMap[16 * 3];
    // Entry i has to be PC colour i, because the pixels hold PC colour numbers.
    for (size_t i = 0; i < 16; ++i) {
        colourMap[i * 3] = RedOf(PcColourRgb[i]);
        colourMap[i * 3 + 1] = GreenOf(PcColourRgb[i]);
        colourMap[i * 3 + 2] = BlueOf(PcColourRgb[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = PixelWidth;
    image.height = PixelHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    // With a null buffer libpng only stores the size needed here. In the second call the same
    // variable tells it how much room the buffer has, and it comes back as the bytes written.
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), PixelWidth, colourMap)) {
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), PixelWidth, colourMap)) {
            png.resize(size);
            return true;
        }
    }
    // The message is copied out before the image is freed; either call may have failed.
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return false;
}

}  // namespace selfshow
