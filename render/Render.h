#pragma once
// Drawing one document line with its inline codes.
#include "state/ViewerState.h"

namespace selfshow {

constexpr uint8_t Tilde = '~';

bool IsHexDigit(uint8_t b);
uint8_t HexValue(uint8_t b);

// A colour code's two digits at position: both hex digits set TextAttribute
// and are consumed; otherwise nothing is consumed and nothing changes.
void ParseColour(Viewer& viewer, uint16_t& position);

// Draws from position on row DrawRow, column 0 on. Proceed when the line is
// done, otherwise the re-entry point an embedded command abandoned the pass for.
ReEntry DrawLine(Viewer& viewer, uint16_t position);

// Draws document line `line` on row DrawRow as a page row: ColumnOffset raw
// bytes are skipped first, and a line end among them leaves the row blank.
ReEntry DrawDocumentLine(Viewer& viewer, int16_t line);

// An embedded command: position is at the slash; on Proceed it is left behind
// everything the command consumed.
ReEntry DispatchCommand(Viewer& viewer, uint16_t& position);

}  // namespace selfshow
