/*
 * Turns a finding into the single line a command prints, with the severity's word taken from
 * SeverityName.
 */
#include "tool/common/Findings.h"

namespace selfshow {

const char* SeverityName(Severity level) {
    switch (level) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Info: return "note";
    }
    // Reached only by a value that is none of the enumerators.
    return "note";
}

std::string DescribeFinding(const std::string& path, const Finding& f) {
    return path + ":" + std::to_string(f.Line) + ":" + std::to_string(f.Column) + ": " + SeverityName(f.Level) + ": " +
           f.Message;
}

}  // namespace selfshow
