#pragma once
// Text encodings at the tool's edges: the viewer works in code page 437.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Cp437.h"

namespace selfshow {

// The code page 437 byte of a Unicode code point; false when it has none.

// Decodes UTF-8 into code page 437. False when the bytes are not UTF-8; with
// a character that code page 437 lacks, false and error naming its line and column.
bool Utf8ToCp437(const std::vector<uint8_t>& utf8, std::vector<uint8_t>& out, std::string& error);

// Bytes as they arrive: UTF-8 with any character beyond ASCII is converted,
// anything else (ASCII, or bytes that are not UTF-8) is taken as code page 437.
bool DecodeText(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& out, std::string& error);

// Code page 437 bytes as UTF-8 glyphs.
std::string Cp437ToUtf8(const uint8_t* bytes, size_t count);

}  // namespace selfshow
