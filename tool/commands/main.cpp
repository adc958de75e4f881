// selfshow: the command-line tool around the viewer.
#include <sys/stat.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "backends/dos/ViewerLayout.h"
#include "tool/commands/Commands.h"
#include "tool/common/Messages.h"
#include "tool/files/PipedText.h"

namespace {

constexpr const char* Usage =
    "usage: selfshow [COMMAND [ARGS]] | selfshow FILE [ARGS] | CMD | selfshow | --version\n"
    "With no command, shows the sample document in this terminal, or what a pipe brings\n"
    "(as 'selfshow -' does); with a file that is no command's name, shows that file as\n"
    "'selfshow view FILE' does (./build for a file named like a command).\n"
    "commands:\n"
    "  view DOC                 show a document in this terminal\n"
    "  build TEXT -o OUT        make a self-displaying executable\n"
    "  check DOC...             validate documents and lint their codes\n"
    "  extract DOC [--plain]    print a document's text, as stored or without codes\n"
    "  screenshot DOC -o FILE   the screen after some keys, as PNG, HTML or ANSI\n"
    "  simulate DOC [options]   run the viewer on the in-memory PC and report its screen\n"
    "  convert SOURCE -o DOC    the document source a Markdown or ANSI art source becomes\n"
    "Run 'selfshow COMMAND --help' for a command's options.\n";

struct Command {
    const char* Name;
    int (*Run)(const selfshow::Arguments&);
};

constexpr Command Commands[] = {
    {"simulate", selfshow::SimulateCommand}, {"view", selfshow::ViewCommand},
    {"build", selfshow::BuildCommand},       {"check", selfshow::CheckCommand},
    {"extract", selfshow::ExtractCommand},   {"screenshot", selfshow::ScreenshotCommand},
    {"convert", selfshow::ConvertCommand},
};

// Standard input that brings a document: a pipe or a file, as `cmd | selfshow`
// and `selfshow < file` give, not a terminal or a device such as /dev/null.
bool InputIsPiped() {
    struct stat status {};
    return fstat(STDIN_FILENO, &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISREG(status.st_mode) || S_ISSOCK(status.st_mode));
}

bool IsExistingFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

// Every command ends in an exit status and a message, never in an uncaught
// exception: RunGuarded reports whatever one lets out on one line.
int RunCommand(const selfshow::Arguments& args) {
    if (args.empty() && InputIsPiped()) return selfshow::ViewCommand({selfshow::StandardInputName});
    if (args.empty()) return selfshow::ShowSampleCommand();
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << Usage;
        return 0;
    }
    if (args[0] == "--version") {
        std::cout << "selfshow " << selfshow::ToolVersion << "\n";
        return 0;
    }
    const selfshow::Arguments rest(args.begin() + 1, args.end());
    for (const Command& command : Commands)
        if (args[0] == command.Name) return command.Run(rest);
    // A document to read, as a pager takes one; "-" is standard input.
    if (args[0] == selfshow::StandardInputName || IsExistingFile(args[0])) return selfshow::ViewCommand(args);
    // Options alone before a pipe, as `man bash | selfshow --title Bash`: view's, for standard input.
    if (args[0].rfind("--", 0) == 0 && args[0] != "--" && InputIsPiped()) {
        selfshow::Arguments piped{selfshow::StandardInputName};
        piped.insert(piped.end(), args.begin(), args.end());
        return selfshow::ViewCommand(piped);
    }
    std::cerr << "selfshow: no command or file "  << selfshow::Quoted(args[0]) << "\ntry 'selfshow --help'\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    return selfshow::RunGuarded([&] { return RunCommand(selfshow::Arguments(argv + 1, argv + argc)); });
}
