#pragma once
// Image files of the fixed layout that files older than our layout record
// have: the settings at fixed positions, the text at 1768h, no record (and so
// no code page: such a file is read as code page 437).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/DosExecutable.h"

namespace selfshow::testing {

// Where a position of the image in its segment lies in the file.
constexpr size_t FileOffsetOf(uint16_t position) { return position - ImageOrigin + MzHeaderSize; }

// A file of the fixed layout holding text (bytes as stored, CR LF line ends)
// in the attribute, its title "Fixed title" and its status line all S.
std::vector<uint8_t> FixedLayoutFile(const std::string& text, uint8_t attribute);

}  // namespace selfshow::testing
