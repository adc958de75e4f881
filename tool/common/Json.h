#pragma once
// Just enough JSON for the tool's reports.
#include <cstdint>
#include <string>
#include <vector>

namespace selfshow {

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);
std::string Base64(const uint8_t* bytes, size_t count);
// The bytes of Base64 text; false on a character outside the alphabet or a cut group.
bool FromBase64(const std::string& text, std::vector<uint8_t>& bytes);

}  // namespace selfshow
