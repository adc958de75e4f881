#pragma once
// Just enough JSON for the tool's reports.
#include <cstdint>
#include <string>

namespace selfshow {

// A JSON string literal of UTF-8 text.
std::string JsonString(const std::string& utf8);
std::string Base64(const uint8_t* bytes, size_t count);

}  // namespace selfshow
