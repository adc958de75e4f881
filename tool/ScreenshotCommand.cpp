#include <iostream>

#include "tool/Commands.h"

namespace selfshow {

int ScreenshotCommand(const Arguments&) {
    std::cerr << "selfshow screenshot: not available yet\n";
    return 2;
}

}  // namespace selfshow
