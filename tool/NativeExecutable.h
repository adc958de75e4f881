#pragma once
// The self-displaying native executable: the viewer stub with the document appended.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/DocumentFile.h"

namespace selfshow {

// The executable's bytes.
bool BuildNativeExecutable(const LoadedDocument& document, std::vector<uint8_t>& file, std::string& error);

// Writes the executable whole or not at all.
bool WriteNativeExecutable(const LoadedDocument& document, const std::string& path, std::string& error);

}  // namespace selfshow
