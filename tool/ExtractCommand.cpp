#include <iostream>

#include "tool/Commands.h"

namespace selfshow {

int ExtractCommand(const Arguments&) {
    std::cerr << "selfshow extract: not available yet\n";
    return 2;
}

}  // namespace selfshow
