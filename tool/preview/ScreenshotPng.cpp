// The PNG screenshot: the PC font's glyphs in the PC colours, written with
// libpng. (ScreenshotNoPng.cpp stands in where the build has no libpng.)
#include <png.h>

#include "backends/screen/PcColours.h"
#include "tool/font/PcFont.h"
#include "tool/preview/Screenshot.h"

namespace selfshow {

namespace {

// The header's 640 pixels over 80 columns make a glyph 8 pixels wide, which is why one byte holds
// a glyph line.
constexpr int PixelWidth = ScreenColumns * PcFontWidth;
constexpr int PixelHeight = ScreenRows * PcFontHeight;

}  // namespace

std::vector<uint8_t> ScreenPixels(const CellScreen& screen, const CodePage& page, bool blinking) {
    std::vector<uint8_t> pixels(static_cast<size_t>(PixelWidth * PixelHeight));
    for (int r = 0; r < ScreenRows; ++r) {
        for (int c = 0; c < ScreenColumns; ++c) {
            const Cell cell = screen.At(r, c);
            const uint8_t* glyph = PcFontGlyph(page, cell.Char);
            for (int y = 0; y < PcFontHeight; ++y) {
                // Points at the cell's left edge on scan line y of the whole picture. For row 0,
                // column 2, y 3 that is 3 * 640 + 16 = 1936.
                uint8_t* line = &pixels[static_cast<size_t>((r * PcFontHeight + y) * PixelWidth + c * PcFontWidth)];
                // The top bit is the leftmost pixel: a glyph byte of 0x18 sets x 3 and 4 to the
                // foreground and the other six to the background.
                for (int x = 0; x < PcFontWidth; ++x)
                    line[x] = static_cast<uint8_t>(glyph[y] & (0x80 >> x) ? ForegroundOf(cell.Attr)
                                                                          : ShownBackground(cell.Attr, blinking));
            }
        }
    }
    return pixels;
}

// Use png only after a true return: when the second write fails it has already been resized.
bool ScreenPng(const CellScreen& screen, const CodePage& page, std::vector<uint8_t>& png, std::string& error,
               bool blinking) {
    const std::vector<uint8_t> pixels = ScreenPixels(screen, page, blinking);
    // Red, green and blue for each colour, in the order of PcColourRgb, because the pixel values
    // index this map directly. Reordering one without the other would change the colours.
    uint8_t colourMap[16 * 3];
    for (size_t i = 0; i < 16; ++i) {
        colourMap[i * 3] = RedOf(PcColourRgb[i]);
        colourMap[i * 3 + 1] = GreenOf(PcColourRgb[i]);
        colourMap[i * 3 + 2] = BlueOf(PcColourRgb[i]);
    }
    // Zeroed first, as libpng expects its opaque pointer to be null and the version to be set
    // before the structure is used.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = PixelWidth;
    image.height = PixelHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 16;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), PixelWidth, colourMap)) {
        // The measuring call has put the needed byte count in size.
        png.resize(size);
        if (png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), PixelWidth, colourMap)) {
            // The writing call sets size to the bytes it wrote, so this cuts off anything left
            // over.
            png.resize(size);
            return true;
        }
    }
    error = std::string("PNG: ") + image.message;
    png_image_free(&image);
    return false;
}

}  // namespace selfshow
