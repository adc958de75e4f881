#include <iostream>

#include "tool/Commands.h"

namespace selfshow {

int ViewCommand(const Arguments&) {
    std::cerr << "selfshow view: not available yet\n";
    return 2;
}

}  // namespace selfshow

namespace selfshow {

int ShowSampleCommand() {
    std::cerr << "selfshow: the terminal viewer is not available yet; try 'selfshow simulate samples/guide.txt --format text'\n";
    return 2;
}

}  // namespace selfshow
