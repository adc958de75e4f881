#pragma once
// What every converter must hold for any input (fuzz/MarkdownFuzz.cpp,
// fuzz/AnsiArtFuzz.cpp): it makes a document text without crashing, and that
// text, checked as a document of its own, has no errors, or is refused only
// because it is larger than an image holds. Lines passed through as the
// author's own document source (a Markdown block marked selfshow) may carry
// the author's errors; every other line is the converter's and may not, and
// read from any byte on, as a view cut sideways reads it, it brings no code
// alive.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/CutReading.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow::fuzzing {

inline void Require(bool ok, const char* what, const std::string& detail = "") {
    if (ok) return;
    std::fprintf(stderr, "converter: %s %s\n", what, detail.c_str());
    std::abort();
}

inline void CheckConversion(const uint8_t* data, size_t size, SourceFormat format) {
    BuildSettings settings;
    settings.Reading.From = format;
    const std::vector<uint8_t> source(data, data + size);
    ConvertedSource converted;
    ConvertSource(source, settings, converted);
    Require(converted.Made, "made no document");
    Require(converted.Origins.empty() || !converted.Text.empty(), "origins without a text");

    const auto authors = [&](size_t line) { return line < converted.Origins.size() && converted.Origins[line].Verbatim; };
    const std::string alive = FirstCodeACutBringsAlive(converted.Text, authors);
    Require(alive.empty(), "a cut brings a code alive:", alive);

    BuildSettings stored;
    stored.Reading = TextReading{false, 0, SourceFormat::Text};  // the text as stored: code page 437, tabs kept
    const CheckedDocument checked = CheckDocument(converted.Text, stored);
    if (!checked.Made) {
        Require(!checked.Findings.empty() && checked.Findings.front().Message.rfind("document too large", 0) == 0,
                "refused for another reason than its size:",
                checked.Findings.empty() ? "" : checked.Findings.front().Message);
        return;
    }
    for (const Finding& f : checked.Findings) {
        if (f.Level != Severity::Error) continue;
        const bool authors = f.Line >= 1 && f.Line <= converted.Origins.size() && converted.Origins[f.Line - 1].Verbatim;
        Require(authors, "the converted text has an error:", std::to_string(f.Line) + ": " + f.Message);
    }
}

}  // namespace selfshow::fuzzing
