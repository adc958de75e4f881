#include <iostream>

#include "tool/Commands.h"

namespace selfshow {

int BuildCommand(const Arguments&) {
    std::cerr << "selfshow build: not available yet\n";
    return 2;
}

}  // namespace selfshow
