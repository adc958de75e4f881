// selfshow: the command-line tool around the viewer.
#include <iostream>
#include <string>
#include <vector>

#include "backends/dos/ViewerLayout.h"
#include "tool/Commands.h"

namespace {

constexpr const char* Usage =
    "usage: selfshow [COMMAND [ARGS]] | --version\n"
    "With no command, shows the sample document in this terminal.\n"
    "commands:\n"
    "  view DOC                 show a document in this terminal\n"
    "  build TEXT -o OUT        make a self-displaying executable\n"
    "  check DOC...             validate documents and lint their codes\n"
    "  extract DOC [--plain]    print a document's text, as stored or without codes\n"
    "  screenshot DOC -o FILE   the screen after some keys, as PNG, HTML or ANSI\n"
    "  simulate DOC [options]   run the viewer on the in-memory PC and report its screen\n"
    "Run 'selfshow COMMAND --help' for a command's options.\n";

struct Command {
    const char* Name;
    int (*Run)(const selfshow::Arguments&);
};

// main compares the first argument with these names in full and takes the first match. A new
// command needs a row here and its own line in Usage, because that text is not built from this
// table.
constexpr Command Commands[] = {
    {"simulate", selfshow::SimulateCommand}, {"view", selfshow::ViewCommand},
    {"build", selfshow::BuildCommand},       {"check", selfshow::CheckCommand},
    {"extract", selfshow::ExtractCommand},   {"screenshot", selfshow::ScreenshotCommand},
};

}  // namespace

int main(int argc, char** argv) {
    selfshow::Arguments args(argv + 1, argv + argc);
    if (args.empty()) return selfshow::ShowSampleCommand();
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << Usage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "selfshow " << selfshow::ToolVersion << "\n";
        return 0;
    }
    // Copied before the erase, which moves the later arguments down so that args[0] is no longer
    // the command. For "view a.doc", name holds view and ViewCommand gets only a.doc. "view
    // --help" reaches the command too, since the help test above looks at the first argument
    // alone.
    const std::string name = args[0];
    args.erase(args.begin());
    for (const Command& command : Commands)
        if (name == command.Name) return command.Run(args);
    std::cerr << "selfshow: unknown command '" << name << "'\ntry 'selfshow --help'\n";
    // Status 2 marks a command line that names no known command; a known command's own result
    // becomes the exit status instead.
    return 2;
}
