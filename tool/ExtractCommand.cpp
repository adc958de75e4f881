// `selfshow extract`: a document's text, as stored or as a reader sees it.
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "render/Render.h"
#include "tool/CommandLine.h"
#include "tool/Commands.h"
#include "tool/DocumentFile.h"

namespace selfshow {

namespace {

// The command appends DocumentOptionsHelp to this text when it calls StartCommand, so the shared
// document options are not described here.
constexpr const char* Usage =
    "usage: selfshow extract DOC [--plain] [--encoding utf-8|cp437] [--tabs N|keep]\n"
    "Writes the document's text to standard output.\n"
    "  (default)  the text as stored in the image: code page 437, CR LF line ends,\n"
    "             codes included\n"
    "  --plain    the text with every code taken out (colours, anchors, commands\n"
    "             and their arguments), in UTF-8 with LF line ends\n";

// The stored bytes are code page 437 with the document's codes: on a terminal
// they would show as garbage, and a control byte among them would act on it.
constexpr const char* TerminalRefusal =
    "standard output is a terminal, and the text as stored is code page 437 bytes that a terminal\n"
    "would act on; use --plain to read it here, or redirect the output to a file";

// Its 2 becomes the command's exit status; the message goes to standard error, so it cannot mix
// with extracted text on standard output.
int Fail(const std::string& message) {
    std::cerr << "selfshow extract: " << message << "\n";
    return 2;
}

}  // namespace

// Both forms start from the same StoredText bytes; --plain only changes how they are written out.
int ExtractCommand(const Arguments& args) {
    bool plain = false;
    BuildSettings settings;
    CommandSyntax syntax;
    syntax.TakesValue = [](const std::string& name) { return IsDocumentOption(name); };
    syntax.IsFlag = [](const std::string& name) { return name == "--plain"; };
    syntax.Take = [&](const std::string& name, const std::string& value, std::string& error) {
        // The assignment yields true, which sets the flag and also reports the option as taken.
        if (name == "--plain") return plain = true;
        return TakeDocumentOption(name, value, settings, error);
    };
    WalkedArguments walked;
    int status = 0;
    if (!StartCommand("extract", args, syntax, std::string(Usage) + DocumentOptionsHelp, walked, status)) return status;
    const std::string& path = walked.Positionals[0];
    // Checked before the document is loaded, so a refusal costs no work and writes no bytes.
    if (!plain && isatty(STDOUT_FILENO)) return Fail(TerminalRefusal);
    LoadedDocument loaded;
    std::string error;
    if (!LoadDocument(path, settings, loaded, error)) return Fail(error);
    const std::vector<uint8_t> stored = StoredText(loaded);
    if (plain) {
        std::string out;
        // The sink is a plain function with an untyped target, so the lambda captures nothing and
        // gets the string through its first argument.
        WritePlainUtf8(stored.data(), stored.size(),
                       PlainSink{&out, [](void* to, uint8_t b) { static_cast<std::string*>(to)->push_back(char(b)); }});
        std::cout << out;
    } else {
        // Written by length, so a NUL in the text does not end the output early.
        std::fwrite(stored.data(), 1, stored.size(), stdout);
    }
    std::cout.flush();
    return 0;
}

}  // namespace selfshow
