/*
 * Rejects each image with a message, leaving the document argument untouched.
 */
#include "tool/DocumentFile.h"

namespace selfshow {

bool ImageFromFile(const std::vector<uint8_t>&, LoadedDocument&, std::string& error) {
    error = "reading executable images is not supported yet";
    return false;
}

}  // namespace selfshow
