#include "tool/NativeExecutable.h"

namespace selfshow {

bool WriteNativeExecutable(const LoadedDocument&, const std::string&, std::string& error) {
    error = "native executables are not available yet";
    return false;
}

}  // namespace selfshow
