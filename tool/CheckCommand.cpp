#include <iostream>

#include "tool/Commands.h"

namespace selfshow {

int CheckCommand(const Arguments&) {
    std::cerr << "selfshow check: not available yet\n";
    return 2;
}

}  // namespace selfshow
