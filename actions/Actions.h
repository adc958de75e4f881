#pragma once
// The outside actions: writing the document out, running a command.
#include "codes/Codes.h"
#include "state/ViewerState.h"

namespace selfshow {

ReEntry WriteDocument(Viewer& viewer);
// Reads the command from the byte behind the X at position, runs it and waits for a key.
void RunCommand(Viewer& viewer, uint16_t& position);

}  // namespace selfshow
