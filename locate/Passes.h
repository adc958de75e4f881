#pragma once
// The order in which label jumps and searches look through the document: the
// rest of the top line from a given offset, the lines below it, then from
// line 0 round to the top line again, this time from its start.
#include "state/ViewerState.h"

namespace selfshow {

// Bytes of a real line before its CR.
inline uint16_t LineLength(const DocumentImage& doc, uint32_t line) {
    const uint32_t start = doc.LineStart(line);
    uint16_t length = 0;
    while (length < 0xFFFF && doc.Byte(start + length) != CR) ++length;
    return length;
}

// Calls scan(line, position), true on a match, pass by pass; returns the
// first line that matched, or -1. The first pass starts firstOffset bytes into
// topLine and is skipped when the line is not longer than that, so that no
// scan starts behind the CR and runs on into the next line.
template <typename Scan>
int32_t ScanPasses(const DocumentImage& doc, int32_t topLine, uint32_t firstOffset, Scan&& scan) {
    if (doc.IsRealLine(topLine)) {
        const uint32_t top = static_cast<uint32_t>(topLine);
        if (LineLength(doc, top) > firstOffset && scan(top, doc.LineStart(top) + firstOffset))
            return topLine;
    }
    for (int32_t line = topLine < 0 ? 0 : topLine + 1; doc.IsRealLine(line); ++line)
        if (scan(static_cast<uint32_t>(line), doc.LineStart(static_cast<uint32_t>(line)))) return line;
    for (int32_t line = 0; line <= topLine && doc.IsRealLine(line); ++line)
        if (scan(static_cast<uint32_t>(line), doc.LineStart(static_cast<uint32_t>(line)))) return line;
    return -1;
}

}  // namespace selfshow
