#pragma once
// The one-line field editor behind every prompt.
#include "platform/CodePage.h"
#include "state/ViewerState.h"

namespace selfshow {

constexpr uint8_t DrawnAttribute = 0x70;  // text as the field is drawn
constexpr uint8_t TypedAttribute = 0x71;  // blank cells, and characters typed since
// The characters a field takes in a document of code page 437; the other
// code pages add their own letters and signs (FieldTakes).
constexpr uint8_t FirstTypedChar = FirstFieldByte, LastTypedChar = LastAsciiFieldByte;

// Edits the field at the cursor; returns the ending key's character code,
// Char::Enter or Char::Esc.
uint8_t EditField(Viewer& viewer, FieldView field);

}  // namespace selfshow
