// selfshow: the command-line tool around the viewer.
#include <iostream>
#include <string>
#include <vector>

#include "tool/Simulate.h"

namespace {

constexpr const char* Usage =
    "usage: selfshow COMMAND [ARGS]\n"
    "commands:\n"
    "  simulate DOC [options]   run the viewer on the in-memory PC and report its screen\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::cout << Usage;
        return args.empty() ? 2 : 0;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "simulate") return selfshow::SimulateCommand(args);
    std::cerr << "selfshow: unknown command '" << command << "'\n" << Usage;
    return 2;
}
