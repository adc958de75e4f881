// `selfshow check`: validates documents and lints their codes.
#include <iostream>

#include "tool/commands/CommandLine.h"
#include "tool/commands/Commands.h"
#include "tool/common/Messages.h"
#include "tool/files/WholeInput.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

// CheckCommand appends DocumentOptionsHelp to this text, so the line ending in a colon has to stay
// last to lead into that list.
constexpr const char* Usage =
    "usage: selfshow check DOC... [--target dos|native] [--encoding utf-8|cpN] [--tabs N|keep]\n"
    "                             [--from text|markdown|ansi]\n"
    "Validates each document (a source text or a built image) as the build would\n"
    "take it, then lints its codes. Each finding is printed as\n"
    "  DOC:LINE:COLUMN: error|warning|note: one sentence\n"
    "Errors are faults the reader would meet: unknown commands, missing braces,\n"
    "jumps to labels without anchors, commands that keep redrawing the page,\n"
    "a broken image, characters without a form in the code page. Warnings are likely\n"
    "slips: arguments cut to their buffers, invisible colours, text past column 80,\n"
    "bytes that show another glyph than meant (one the code page leaves blank, or a\n"
    "letter where code page 437's line drawing would join the frame around it).\n"
    "Notes say which F keys lead anywhere and which colours blink.\n"
    "A Markdown or ANSI art source is checked at its own lines: first what does not\n"
    "carry over into the document, then the findings on the document made from it.\n"
    "  --target dos     also say whether the text fits the DOS viewer\n"
    "Exit status: 0 without errors, 1 with errors, 2 when a file cannot be read.\n"
    "A source text is read as `build` reads it:\n";

constexpr CommandVoice Voice{"check"};

// Notes are left out of the count: a document with two notes and one warning ends as "0 errors, 1
// warning". The path is printed as it comes, so the caller makes it printable first.
void PrintSummary(const std::string& path, const std::vector<Finding>& findings) {
    size_t errors = 0, warnings = 0;
    for (const Finding& f : findings) {
        errors += f.Level == Severity::Error;
        warnings += f.Level == Severity::Warning;
    }
    std::cout << path << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning\n" : " warnings\n");
}


}  // namespace

// Options are parsed in full before the first document is read, so they hold for every document
// wherever they stand among the names. Returns 0 after help, 2 for a usage error.
int CheckCommand(const Arguments& args) {
    BuildSettings settings;
    bool forDos = false;
    CommandSyntax syntax{Voice, std::string(Usage) + DocumentOptionsHelp};
    syntax.TakesValue = [](const std::string& name) { return name == "--target" || IsDocumentOption(name); };
    syntax.IsFlag = IsDocumentFlag;
    // Runs inside StartCommand and writes straight to settings and forDos. The last --target wins:
    // dos followed by native leaves forDos false.
    syntax.Take = [&](const std::string& name, const std::string& value, std::string& error) {
        if (name != "--target") return TakeDocumentOption(name, value, settings, error);
        if (value != "dos" && value != "native") {
            error = "--target must be dos or native, not " + Quoted(value);
            return false;
        }
        forDos = value == "dos";
        return true;
    };
    syntax.ManyPositionals = true;
    std::vector<std::string> paths;
    int status = 0;
    if (!StartCommand(syntax, args, paths, status)) return status;
    bool errors = false;
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        std::string error;
        // Ends the run at once: later documents are not checked, and 2 is returned even if an
        // earlier one had errors.
        if (!ReadWholeFile(path, bytes, error)) return Fail(Voice, error);
        // A fresh copy for each document, because the format and name set below depend on the
        // path; written into settings, one document's format would be passed on as the next one's
        // choice.
        BuildSettings reading = settings;
        reading.Reading.From = SourceFormatFor(path, settings.Reading.From);
        reading.SourceName = SourceNameOf(path);
        CheckedDocument checked = CheckDocument(bytes, reading);
        // Has to come before the findings are printed, summed up and tested for errors, or what it
        // adds would miss all three.
        if (forDos) CheckFitsDos(checked);
        const std::string name = Printable(path);  // a file name may hold bytes a terminal acts on
        PrintFindings(std::cout, name, checked.Findings);
        PrintSummary(name, checked.Findings);
        // One document with errors is enough for status 1, and a later one without them does not
        // reset it.
        errors = errors || HasErrors(checked.Findings);
    }
    return errors ? 1 : 0;
}

}  // namespace selfshow
