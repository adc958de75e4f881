#pragma once
// The one-line field editor behind every prompt.
#include "state/ViewerState.h"

namespace selfshow {

// Edits the field at the cursor; returns the ending key's character code,
// Char::Enter or Char::Esc.
uint8_t EditField(Viewer& viewer, FieldView field);

}  // namespace selfshow
