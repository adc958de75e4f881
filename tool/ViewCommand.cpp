// `selfshow view DOC` and `selfshow` alone: a document in this terminal.
#include <iostream>

#include "backends/native/Embedded.h"
#include "backends/terminal/RunTerminal.h"
#include "tool/Commands.h"
#include "tool/DocumentFile.h"

namespace selfshow {

namespace {

// Goes to standard output for --help, and to standard error after a message about wrong arguments.
constexpr const char* Usage =
    "usage: selfshow view DOC [--allow-commands] [--title TEXT] [--status TEXT] [--colour HH]\n"
    "Shows a document image or source text in this terminal (at least 80 x 25).\n"
    "Commands the document would run (~/X) are shown first and run only when you agree;\n"
    "--allow-commands runs them without asking.\n";

int Fail(const std::string& message) {
    std::cerr << "selfshow view: " << message << "\n";
    return 2;
}

// The document is valid: LoadDocument checks what it reads, and an image
// built from a source text is valid by construction.
int Show(const LoadedDocument& loaded, bool askBeforeCommands, const char* program) {
    terminal::TerminalOptions options;
    // The one thing that differs between the callers besides the name: a document given by the
    // user asks unless --allow-commands is present, the built-in sample does not.
    options.AskBeforeCommands = askBeforeCommands;
    return terminal::ShowInTerminal(loaded.Doc, loaded.Settings, options, program);
}

}  // namespace

int ViewCommand(const Arguments& args) {
    std::string document, error;
    bool allowCommands = false;
    BuildSettings settings;
    // Arguments are taken from left to right and the first fault ends the command, so --help is
    // honoured only if nothing before it was wrong.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << Usage;
            return 0;
        }
        if (arg == "--allow-commands") {
            allowCommands = true;
            continue;
        }
        if (arg == "--title" || arg == "--status" || arg == "--colour") {
            if (i + 1 >= args.size()) return Fail(arg + " needs a value\n" + Usage);
            // The next argument is the value whatever it looks like: in "--title --help" the title
            // is "--help". Stepping i here keeps it from being read again as an option.
            const std::string& value = args[++i];
            const bool parsed = arg == "--title"    ? ParseTitle(value, settings, error)
                                : arg == "--status" ? ParseStatus(value, settings, error)
                                                    : ParseColour(value, settings, error);
            if (!parsed) return Fail(error);
            continue;
        }
        // rfind with position 0 tests only the start of the text. An argument without two leading
        // dashes, other than -h, counts as the document's name.
        if (arg.rfind("--", 0) == 0) return Fail("unknown option '" + arg + "'\n" + Usage);
        if (!document.empty()) return Fail("unexpected argument '" + arg + "'\n" + Usage);
        document = arg;
    }
    // An empty name counts as none, here and in the test for a second document above.
    if (document.empty()) return Fail(std::string("no document given\n") + Usage);
    LoadedDocument loaded;
    // Loading waits until all arguments are read, so that settings given after the document's name
    // apply too.
    if (!LoadDocument(document, settings, loaded, error)) return Fail(error);
    return Show(loaded, !allowCommands, "selfshow view");
}

// The sample is kept as source text, so it is copied into a vector and built into an image at each
// call, with default settings. A failure to build it is reported through Fail, like those of the
// view command.
int ShowSampleCommand() {
    const terminal::EmbeddedBytes sample = terminal::SampleDocument();
    LoadedDocument loaded;
    std::string error;
    if (!ImageFromSource(std::vector<uint8_t>(sample.Data, sample.Data + sample.Size), BuildSettings{}, loaded,
                         error))
        return Fail("the sample document: " + error);
    // Our own sample: its commands run as it says.
    return Show(loaded, false, "selfshow");
}

}  // namespace selfshow
