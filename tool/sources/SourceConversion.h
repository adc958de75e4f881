#pragma once
// A source turned into a document text: a document text is read as it is,
// Markdown and ANSI art are converted into one. Every command that reads a
// source goes through here, so each format reads alike everywhere.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/common/Findings.h"
#include "tool/sources/DocumentOptions.h"

namespace selfshow {

// Where a line of the converted text came from, for findings on it.
struct LineOrigin {
    uint32_t Line = 1;     // the source line, from 1
    uint32_t Column = 1;   // where a finding on the line is placed; for a verbatim line, where its byte 1 stood
    bool Verbatim = false;  // the line is the source's own text, byte for byte
    uint32_t Block = 0;     // for a verbatim line of a ```selfshow block, the line of its opening fence
};

struct ConvertedSource {
    bool Made = false;            // Text holds a document; Findings may still hold errors
    std::vector<uint8_t> Text;    // the code page's bytes with their codes, lines ending in LF or CR LF
    std::vector<LineOrigin> Origins;  // one a line of Text; empty when its lines are the source's own
    std::vector<Finding> Findings;    // what the conversion met, at the source's lines and columns
    std::string Language;             // a Markdown front matter's lang:, a language tag; else empty
    // ANSI art that asks for bit 7 to give a bright background (ConvertAnsiArt says when).
    bool BrightBackgrounds = false;
};

// The settings a converted source's image is made with: those given, with
// the bright backgrounds the source asks for.
inline BuildSettings ShownAsAsked(const BuildSettings& settings, const ConvertedSource& converted) {
    BuildSettings shown = settings;
    shown.BrightBackgrounds = settings.BrightBackgrounds || converted.BrightBackgrounds;
    return shown;
}

// Converts raw as settings.Reading says (its From resolved by
// SourceFormatFor: ByName reads a document text). A document text with a
// character fault is not made; Markdown and ANSI art are made with their
// faults as errors and "?" in place of what has no form.
void ConvertSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, ConvertedSource& out);

// A finding on a line of the converted text, moved to the place in the
// source the line came from.
Finding AtSourcePlace(const ConvertedSource& converted, const Finding& finding);

// Markdown and ANSI art: the converters behind ConvertSource.
void ConvertMarkdown(const std::vector<uint8_t>& utf8, const BuildSettings& settings, ConvertedSource& out);
void ConvertAnsiArt(const std::vector<uint8_t>& art, const BuildSettings& settings, ConvertedSource& out);

// Whether this build reads Markdown; when not, the one line that says what to install.
bool MarkdownAvailable();
extern const char* const MarkdownMissing;

}  // namespace selfshow
