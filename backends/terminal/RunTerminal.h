#pragma once
// Shows a document in this process's terminal until the reader leaves it.
#include "document/DocumentImage.h"
#include "backends/terminal/TerminalPc.h"

namespace selfshow::terminal {

// Returns the viewer's exit code, or 2 (with a message naming program on
// stderr) when standard input and output are not a terminal.
int ShowInTerminal(const DocumentImage& doc, const StoredSettings& settings, const TerminalOptions& options,
                   const char* program);

}  // namespace selfshow::terminal
