#pragma once
// Locating: label jumps, text search and going to a line, and the line
// scans they are built on, open to the tests.
#include "codes/Codes.h"
#include "state/ViewerState.h"

namespace selfshow {

// The columns of the prompts' fields, behind their words.
constexpr uint8_t SearchFieldColumn = 15;
constexpr uint8_t LineNumberColumn = 19;

ReEntry GotoLabel(Viewer& viewer, uint8_t label);
ReEntry FindString(Viewer& viewer);
ReEntry DoSearch(Viewer& viewer);
ReEntry ContinueSearch(Viewer& viewer);
ReEntry GotoLine(Viewer& viewer);

// Looks for the anchor ~# label from position up to the line's CR. Found:
// after is the position just behind the label character.
bool ScanLineForLabel(const DocumentImage& doc, uint8_t label, uint32_t position, uint32_t& after);

// Whether capitals (length bytes, at least one, already in capitals) occur in
// the line from position up to its CR, the small letters of the line taken as
// their capitals in the code page of codePageIndex (CapitalIn: a to z in 437).
// Reads the document only.
bool LineHoldsText(const DocumentImage& doc, uint32_t position, const uint8_t* capitals, uint16_t length,
                   uint8_t codePageIndex = 0);

// Whether the search text (in capitals, SearchLength bytes) occurs in the
// line from position up to its CR.
bool SearchLine(const Viewer& viewer, uint32_t position);

// A line number as typed into the layout's cells of LineNumberField (four
// or seven: FiguresOf(layout).LineNumberCells).
struct LineNumber {
    bool Valid;
    uint32_t Value;  // 0 to 9999, or 9999999
};
LineNumber ParseLineNumber(const uint8_t* text, uint8_t cells = ClassicFigures.LineNumberCells);

}  // namespace selfshow
