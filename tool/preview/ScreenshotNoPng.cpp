// A build without libpng or the screenshot font: PNG screenshots are refused
// with what to install; HTML and ANSI screenshots work as ever.
#include "tool/preview/Screenshot.h"

namespace selfshow {

std::vector<uint8_t> ScreenPixels(const CellScreen&, const CodePage&, bool) { return {}; }

bool ScreenPng(const CellScreen&, const CodePage&, std::vector<uint8_t>&, std::string& error, bool) {
    error = "this selfshow was built without PNG screenshots (install libpng-dev, zlib1g-dev and console-data, "
            "then build again); .html and .ans work";
    return false;
}

}  // namespace selfshow
