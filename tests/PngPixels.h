#pragma once
// The pixels of a PNG file, as the screenshot tests compare them.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace selfshow::testing {

// RGB pixels of a PNG file's bytes, row by row; empty when it does not decode.
inline std::vector<uint8_t> DecodePng(const std::string& png) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    return pixels;
}

}  // namespace selfshow::testing
