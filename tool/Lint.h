#pragma once
// Lints the document language: reads every line the way the viewer draws it
// and reports codes that do nothing, arguments that get cut, jumps that lead
// nowhere and commands that would keep the viewer redrawing the page.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace selfshow {

enum class Severity : uint8_t { Error, Warning, Info };

struct Finding {
    uint32_t Line;    // counted from 1
    uint32_t Column;  // byte of the line, counted from 1
    Severity Level;
    std::string Message;  // one sentence
};

const char* SeverityName(Severity level);
// A finding as every command writes it: "PATH:LINE:COLUMN: error|warning|note: ...".
std::string DescribeFinding(const std::string& path, const Finding& finding);

// Line ends of a source text as typed: a CR without an LF is an error, and an
// LF without a CR in a text that otherwise uses CR LF is worth a warning.
std::vector<Finding> LintLineEnds(const std::vector<uint8_t>& source);

// The codes of a document text as stored (bytes of its code page, lines ending in CR LF).
std::vector<Finding> LintText(const std::vector<uint8_t>& text, const CodePage& page = Cp437);

// The line (from 1) of each ~/X command in a document text, in order.
std::vector<uint32_t> CommandLines(const std::vector<uint8_t>& text);

bool HasErrors(const std::vector<Finding>& findings);

// A text with every code taken out, as a reader sees it with nothing hidden:
// literal tildes and braces stay, colour codes, anchors and commands with
// their arguments go. Line ends are kept.
std::vector<uint8_t> PlainText(const std::vector<uint8_t>& text);

}  // namespace selfshow
