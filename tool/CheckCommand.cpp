// `selfshow check`: validates documents and lints their codes.
#include <iostream>

#include "tool/Commands.h"
#include "tool/DocumentCheck.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow check DOC... [--target dos|native] [--encoding utf-8|cp437] [--tabs N|keep]\n"
    "Validates each document (a source text or a built image) as the build would\n"
    "take it, then lints its codes. Each finding is printed as\n"
    "  DOC:LINE:COLUMN: error|warning|note: one sentence\n"
    "Errors are faults the reader would meet: unknown commands, missing braces,\n"
    "jumps to labels without anchors, commands that keep redrawing the page,\n"
    "a broken image, characters without a code page 437 form. Warnings are likely\n"
    "slips: arguments cut to their buffers, invisible colours, text past column 80.\n"
    "Notes say which F keys lead anywhere and which colours blink.\n"
    "  --target dos     also say whether the text fits the DOS viewer\n"
    "Exit status: 0 without errors, 1 with errors, 2 when a file cannot be read.\n"
    "A source text is read as `build` reads it:\n";

// Notes count towards neither total, so a document with nothing but notes is summed up as 0
// errors, 0 warnings.
void PrintSummary(const std::string& path, const std::vector<Finding>& findings) {
    size_t errors = 0, warnings = 0;
    for (const Finding& f : findings) {
        // Each comparison adds 1 when it holds and 0 when it does not.
        errors += f.Level == Severity::Error;
        warnings += f.Level == Severity::Warning;
    }
    std::cout << path << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning\n" : " warnings\n");
}

int UsageError(const std::string& message) {
    std::cerr << "selfshow check: " << message << "\ntry 'selfshow check --help'\n";
    return 2;
}

}  // namespace

int CheckCommand(const Arguments& args) {
    std::vector<std::string> paths;
    BuildSettings settings;
    bool forDos = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage << DocumentOptionsHelp;
            return 0;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            paths.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        if (name != "--target" && !IsDocumentOption(name)) return UsageError("unknown option '" + name + "'");
        if (equals == std::string::npos && i + 1 >= args.size()) return UsageError(name + " needs a value");
        const std::string value = equals == std::string::npos ? args[++i] : arg.substr(equals + 1);
        std::string error;
        if (name == "--target") {
            if (value != "dos" && value != "native") return UsageError("--target must be dos or native, not '" + value + "'");
            forDos = value == "dos";
        } else if (!TakeDocumentOption(name, value, settings, error)) {
            return UsageError(error);
        }
    }
    if (paths.empty()) return UsageError("no document given");
    bool errors = false;
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path, bytes, error)) {
            std::cerr << "selfshow check: " << error << "\n";
            return 2;
        }
        CheckedDocument checked = CheckDocument(bytes, settings);
        if (forDos) CheckFitsDos(checked);
        PrintFindings(std::cout, path, checked.Findings);
        PrintSummary(path, checked.Findings);
        errors = errors || HasErrors(checked.Findings);
    }
    return errors ? 1 : 0;
}

}  // namespace selfshow
