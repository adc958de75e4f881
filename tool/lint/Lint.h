#pragma once
// Lints the document language: reads every line the way the viewer draws it
// and reports codes that do nothing, arguments that get cut, jumps that lead
// nowhere and commands that would keep the viewer redrawing the page.
#include <cstdint>
#include <string>
#include <vector>

#include "codes/Codes.h"
#include "platform/CodePage.h"
#include "tool/common/Findings.h"

namespace selfshow {

// Line ends of a source text as typed: a CR without an LF is an error, and an
// LF without a CR in a text that otherwise uses CR LF is worth a warning.
std::vector<Finding> LintLineEnds(const std::vector<uint8_t>& source);

// The codes of a document text as stored (bytes of its code page, lines
// ending in CR LF), shown blinking or, with brightBackgrounds, with bit 7 of a
// colour giving the bright background.
std::vector<Finding> LintText(const std::vector<uint8_t>& text, const CodePage& page = Cp437,
                              bool brightBackgrounds = false);

// The line (from 1) of each ~/X command in a document text, in order: those
// read from a line's start and those a sideways cut brings alive.
std::vector<uint32_t> CommandLines(const std::vector<uint8_t>& text);

// The byte offsets the viewer can start drawing every line from (ColumnOffset
// as a count of raw bytes skipped), in order: 0; Right's and Left's steps of 20
// from any of them; and the column a label jump sets, the offset of an anchor
// of a digit label as the jump finds it (from a line's start, or from one byte
// behind a column the view can stand at), with the steps of 20 from there.
std::vector<uint16_t> ViewCuts(const std::vector<uint8_t>& text);

// A command the line drawing reads from some cut of a line.
struct CutCommand {
    uint32_t Line;  // from 1
    uint16_t Cut;   // the first cut it is read from
    bool Alive;     // read from the line's start it is no command: only a cut makes it one
    LineCode Code;  // its Offset is its tilde's, from the line's start
};

// Every command (a code of a known command) that drawing some line from one
// of its ViewCuts reads within the screen's columns, each once, in line and
// offset order.
std::vector<CutCommand> ReachableCommands(const std::vector<uint8_t>& text);

// The codes and bytes drawing line `line` (from 0) from `cut` on reads,
// within the screen's columns: nothing when the cut is past the line's end.
std::vector<LineCode> CodesDrawnFrom(const std::vector<uint8_t>& text, size_t line, uint16_t cut);

bool HasErrors(const std::vector<Finding>& findings);

// A text with every code taken out, as a reader sees it with nothing hidden:
// literal tildes and braces stay, colour codes, anchors and commands with
// their arguments go. Line ends are kept.
std::vector<uint8_t> PlainText(const std::vector<uint8_t>& text);

}  // namespace selfshow
