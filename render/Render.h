#pragma once
// Drawing one document line with its inline codes.
#include "codes/Codes.h"
#include "platform/CodePage.h"
#include "state/ViewerState.h"

namespace selfshow {

// A colour code's two digits at position: both hex digits set TextAttribute
// and are consumed; otherwise nothing is consumed and nothing changes.
void ParseColour(Viewer& viewer, uint32_t& position);

// Draws from position on row DrawRow, column 0 on. Proceed when the line is
// done, otherwise the re-entry point an embedded command abandoned the pass for.
ReEntry DrawLine(Viewer& viewer, uint32_t position);

// Draws document line `line` on row DrawRow as a page row: ColumnOffset raw
// bytes are skipped first, and a line end among them leaves the row blank.
ReEntry DrawDocumentLine(Viewer& viewer, int32_t line);

// An embedded command: position is at the slash; on Proceed it is left behind
// everything the command consumed.
ReEntry DispatchCommand(Viewer& viewer, uint32_t& position);

// Where plain text goes, a byte at a time.
struct PlainSink {
    void* Context;
    void (*Put)(void* context, uint8_t byte);
};

// A stored text (bytes of its code page, lines ending in CR LF) as a reader sees it
// with nothing hidden: literal tildes and braces stay; colour codes, anchors
// and commands with their arguments go. Line ends are kept as stored.
void WritePlainText(const uint8_t* text, size_t length, PlainSink out);
// The same in UTF-8, each byte the character its code page shows, each CR LF
// an LF: what goes to a pipe or a file.
void WritePlainUtf8(const uint8_t* text, size_t length, const CodePage& page, PlainSink out);

}  // namespace selfshow
