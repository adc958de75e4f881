#pragma once
// The one check of a document that `check` prints and `build` runs before it
// writes anything: the file read as every command reads it, its characters,
// its line ends, the image rules and the lint of its codes.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tool/lint/Lint.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

struct CheckedDocument {
    bool Made = false;  // Loaded holds a valid image (its findings may still hold errors)
    LoadedDocument Loaded;
    std::vector<Finding> Findings;
    std::vector<uint8_t> SourceText;  // a source's document text in its code page (converted, for Markdown and ANSI art)
    CodePage Page = Cp437;            // the code page a source was read in
    std::string PageChoice;           // with --codepage auto, the sentence that says which it took
    std::vector<uint32_t> CommandLines;  // the line of each ~/X command, in the source as the findings cite it
    std::vector<uint8_t> DosFile;  // the DOS file CheckFitsDos made, with the tool's notice alone; empty when none
};

// A source is read in the format settings.Reading.From names (see
// SourceFormatFor); the findings of a converted source stand at its own
// lines, those of the document made from it mapped back to them.
CheckedDocument CheckDocument(const std::vector<uint8_t>& bytes, const BuildSettings& settings);

// Adds an error when the document does not fit the DOS viewer, with the
// figures, and says false then. The DOS file made to see it is kept in
// DosFile, for a build to write.
bool CheckFitsDos(CheckedDocument& checked);

// Each finding as "PATH:LINE:COLUMN: error|warning|note: ...", those below
// least left out.
void PrintFindings(std::ostream& out, const std::string& path, const std::vector<Finding>& findings,
                   Severity least = Severity::Info);

}  // namespace selfshow
