#pragma once
// The self-displaying native executable: the viewer stub with the document appended.
#include <string>

#include "tool/DocumentFile.h"

namespace selfshow {

// Writes the executable whole or not at all.
bool WriteNativeExecutable(const LoadedDocument& document, const std::string& path, std::string& error);

}  // namespace selfshow
