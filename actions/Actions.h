#pragma once
// The outside actions: writing the document out, running a command.
#include "state/ViewerState.h"

namespace selfshow {

// The longest command ~/X runs: "/C ", the command and CR stay within the
// 127 bytes of a DOS command tail.
constexpr uint16_t LongestCommand = 124;

ReEntry WriteDocument(Viewer& viewer);
// Reads the command from the byte behind the X at position, runs it and waits for a key.
void RunCommand(Viewer& viewer, uint16_t& position);

}  // namespace selfshow
