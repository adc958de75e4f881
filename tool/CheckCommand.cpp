// `selfshow check`: validates documents and lints their codes.
#include <iostream>

#include "tool/Commands.h"
#include "tool/DocumentFile.h"
#include "tool/WebPage.h"
#include "tool/Encoding.h"
#include "tool/Lint.h"

namespace selfshow {

namespace {

constexpr const char* Usage =
    "usage: selfshow check DOC...\n"
    "Validates each document (a source text or a built image) as the build would\n"
    "take it, then lints its codes. Each finding is printed as\n"
    "  DOC:LINE:COLUMN: error|warning|note: one sentence\n"
    "Errors are faults the reader would meet: unknown commands, missing braces,\n"
    "jumps to labels without anchors, commands that keep redrawing the page,\n"
    "a broken image. Warnings are likely slips: arguments cut to their buffers,\n"
    "invisible colours, text past column 80. Notes say which F keys lead anywhere.\n"
    "Exit status: 0 without errors, 1 with errors, 2 when a file cannot be read.\n";

std::vector<uint8_t> StoredText(const LoadedDocument& loaded) {
    const uint8_t* text = loaded.Doc.Segment + loaded.Doc.TextStart;
    return std::vector<uint8_t>(text, text + loaded.Doc.DocumentLength);
}

// A fault that stops the lint: the document cannot become a valid image.
std::vector<Finding> Fault(uint32_t line, const std::string& message) {
    return {Finding{line, 1, Severity::Error, message}};
}

std::vector<Finding> CheckSource(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> decoded;
    std::string error;
    if (!DecodeText(raw, decoded, error)) return Fault(1, error);
    std::vector<Finding> findings = LintLineEnds(decoded);
    if (HasErrors(findings)) return findings;
    LoadedDocument loaded;
    if (!ImageFromSource(raw, BuildSettings{}, loaded, error)) return Fault(1, error);
    const ImageCheck check = ValidateImage(loaded.Doc);
    if (check.Fault != ImageFault::None) return Fault(check.Line + 1u, DescribeImageCheck(check));
    const std::vector<Finding> lint = LintText(StoredText(loaded));
    findings.insert(findings.end(), lint.begin(), lint.end());
    return findings;
}

std::vector<Finding> CheckImage(const std::vector<uint8_t>& file) {
    LoadedDocument loaded;
    std::string error;
    const bool read = LooksLikeWebPage(file) ? ImageFromWebPage(file, loaded, error) : ImageFromFile(file, loaded, error);
    if (!read) return Fault(1, error);
    const ImageCheck check = ValidateImage(loaded.Doc);
    if (check.Fault != ImageFault::None) return Fault(check.Line + 1u, DescribeImageCheck(check));
    return LintText(StoredText(loaded));
}

void Print(const std::string& path, const std::vector<Finding>& findings) {
    size_t errors = 0, warnings = 0;
    for (const Finding& f : findings) {
        std::cout << path << ":" << f.Line << ":" << f.Column << ": " << SeverityName(f.Level) << ": " << f.Message
                  << "\n";
        errors += f.Level == Severity::Error;
        warnings += f.Level == Severity::Warning;
    }
    std::cout << path << ": " << errors << (errors == 1 ? " error, " : " errors, ") << warnings
              << (warnings == 1 ? " warning\n" : " warnings\n");
}

}  // namespace

int CheckCommand(const Arguments& args) {
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "selfshow check: unknown option '" << arg << "'\n" << Usage;
            return 2;
        }
        paths.push_back(arg);
    }
    if (paths.empty()) {
        std::cerr << "selfshow check: no document given\n" << Usage;
        return 2;
    }
    bool errors = false;
    for (const std::string& path : paths) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadWholeFile(path, bytes, error)) {
            std::cerr << "selfshow check: " << error << "\n";
            return 2;
        }
        const bool isImage = LooksLikeImage(bytes) || LooksLikeWebPage(bytes);
        const std::vector<Finding> findings = isImage ? CheckImage(bytes) : CheckSource(bytes);
        Print(path, findings);
        errors = errors || HasErrors(findings);
    }
    return errors ? 1 : 0;
}

}  // namespace selfshow
