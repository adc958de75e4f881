#pragma once
// Reading a whole input, a file, a pipe or a terminal, within the most a
// document can come to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "document/DocumentImage.h"

namespace selfshow {

// The most bytes of input a reader takes: room for the largest text as UTF-8
// or a source's codes, or an executable carrying it. Readers take one byte
// more, to tell a file that is too large; what the text comes to is checked
// against LargestText and MostLines when the image is made.
constexpr size_t LargestInput = 4 * size_t{LargestText};

// Reads a whole input of at most LargestInput bytes: a regular file, a pipe or
// a terminal. A directory, a device or a larger input is refused with the
// figures, after reading no more than LargestInput + 1 bytes. The file is
// remembered as an input, which no output may replace.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace selfshow
