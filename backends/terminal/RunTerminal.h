#pragma once
// Shows a document in this process's terminal until the reader leaves it.
#include "document/DocumentImage.h"
#include "backends/terminal/TerminalPc.h"

namespace selfshow::terminal {

// Returns the viewer's exit code, or 2 (with a message naming program on
// stderr) when standard input is not a terminal. Output that is no terminal,
// and a terminal that cannot place the cursor (TERM=dumb), get the
// document's plain text instead, as `selfshow extract --plain` prints it.
int ShowInTerminal(const DocumentImage& doc, const StoredSettings& settings, const TerminalOptions& options,
                   const char* program);

}  // namespace selfshow::terminal
