#pragma once
// Line scans of the locating operations, open to the tests.
#include "viewer/Viewer.h"

namespace selfshow {

// Looks for the anchor ~# label from position up to the line's CR. Found:
// after is the position just behind the label character.
bool ScanLineForLabel(const DocumentImage& doc, uint8_t label, uint16_t position, uint16_t& after);

// Whether the search text (in capitals, SearchLength bytes) occurs in the
// line from position up to its CR, letters a to z taken as capitals.
bool SearchLine(const Viewer& viewer, uint16_t position);

// A line number as typed into the four cells of LineNumberField.
struct LineNumber {
    bool Valid;
    uint16_t Value;  // 0 to 9999
};
LineNumber ParseLineNumber(const uint8_t* text);

}  // namespace selfshow
