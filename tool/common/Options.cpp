/*
 * Compares a name with the known ones, whole and with case counting.
 */
#include "tool/common/Options.h"

namespace selfshow {

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

}  // namespace selfshow
