#pragma once
// What a reader of a source or a check of a document found, and how every
// command writes it: source readers, the lint and the commands share it.
#include <cstdint>
#include <string>

namespace selfshow {

enum class Severity : uint8_t { Error, Warning, Info };

struct Finding {
    uint32_t Line;    // counted from 1
    uint32_t Column;  // byte of the line, counted from 1
    Severity Level;
    std::string Message;  // one sentence
};

const char* SeverityName(Severity level);
// A finding as every command writes it: "PATH:LINE:COLUMN: error|warning|note: ...".
std::string DescribeFinding(const std::string& path, const Finding& finding);

}  // namespace selfshow
