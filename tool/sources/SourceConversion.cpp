/*
 * Turns a source's raw bytes into one ConvertedSource, choosing the converter by
 * settings.Reading.From. ConvertSource clears the result first, then passes it to the Markdown or
 * ANSI art converter or reads it as document text here. AtSourcePlace later uses Origins to move a
 * finding on the converted text back to the source.
 */
#include "tool/sources/SourceConversion.h"

#include "tool/sources/Encoding.h"

namespace selfshow {

const char* const MarkdownMissing =
    "this selfshow was built without Markdown: install libcmark-gfm-dev and libcmark-gfm-extensions-dev "
    "(scripts/install-deps run does), then build it again";

namespace {

void ReadDocumentText(const std::vector<uint8_t>& raw, const TextReading& reading, ConvertedSource& out) {
    std::vector<TextFault> faults;
    CharacterTally characters;
    out.Made = ReadSourceText(raw, reading, out.Text, faults, &characters);
    for (const TextFault& f : faults) out.Findings.push_back(Finding{f.Line, f.Column, Severity::Error, f.Message});
    for (const Finding& f : CharacterFindings(characters, reading.Page)) out.Findings.push_back(f);
}

}  // namespace

void ConvertSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, ConvertedSource& out) {
    out = ConvertedSource{};
    switch (settings.Reading.From) {
    case SourceFormat::Markdown:
        if (!MarkdownAvailable()) {
            out.Findings.push_back(Finding{1, 1, Severity::Error, MarkdownMissing});
            return;
        }
        ConvertMarkdown(raw, settings, out);
        return;
    case SourceFormat::Ansi: ConvertAnsiArt(raw, settings, out); return;
    case SourceFormat::ByName:
    case SourceFormat::Text: break;
    }
    ReadDocumentText(raw, settings.Reading, out);
}

Finding AtSourcePlace(const ConvertedSource& converted, const Finding& finding) {
    if (converted.Origins.empty() || finding.Line == 0) return finding;
    const size_t index = finding.Line - 1 < converted.Origins.size() ? finding.Line - 1 : converted.Origins.size() - 1;
    const LineOrigin& origin = converted.Origins[index];
    Finding moved = finding;
    moved.Line = origin.Line;
    // Both columns count from 1: a verbatim line that began at column 5 puts a finding at column 3
    // on 5 + 3 - 1 = 7.
    moved.Column = origin.Verbatim ? origin.Column + finding.Column - 1 : origin.Column;
    return moved;
}

}  // namespace selfshow
