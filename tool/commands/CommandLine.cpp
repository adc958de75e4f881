/*
 * Walks a command's arguments by the rules in its CommandSyntax and reports failures on standard
 * error. StartCommand answers a help request first, then goes left to right, handing options to
 * the Take callback and gathering the rest as positionals. Callbacks store values during the walk,
 * so options before a faulty argument have already been applied when it fails.
 */
#include "tool/commands/CommandLine.h"

#include <iostream>

#include "tool/common/Messages.h"

namespace selfshow {

namespace {

constexpr const char* EndOfOptions = "--";

// A lone "-" is too short to be an option and passes as a positional.
bool IsOption(const std::string& arg) { return arg.size() >= 2 && arg[0] == '-'; }

// Whether the arguments ask for the command's usage text: --help or -h
// before any "--", after which every argument is a file name.
bool WantsHelp(const Arguments& args) {
    // Looks at every argument, option values included, so "-o -h" asks for help too.
    for (const std::string& arg : args) {
        if (arg == EndOfOptions) return false;
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

bool TakePositional(const std::string& arg, const CommandSyntax& syntax, std::vector<std::string>& positionals,
                    std::string& error) {
    if (!syntax.ManyPositionals && !positionals.empty()) {
        error = "unexpected argument " + Quoted(arg);
        return false;
    }
    positionals.push_back(arg);
    return true;
}

bool WalkArguments(const Arguments& args, const CommandSyntax& syntax, std::vector<std::string>& positionals,
                   std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        if (!optionsEnded && name == EndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !IsOption(name)) {
            if (!TakePositional(name, syntax, positionals, error)) return false;
            continue;
        }
        // Splits at the first "=" only: "--title=a=b" gives the value "a=b", and "--title=" an
        // empty value that still counts as given.
        const size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // IsFlag may be unset, but TakesValue and Take are called untested, so a syntax has to set
        // both.
        const bool flag = syntax.IsFlag && syntax.IsFlag(name);
        if (!flag && !syntax.TakesValue(name)) {
            error = "unknown option " + Quoted(name);
            return false;
        }
        if (flag && inlineValue) {
            error = Printable(name) + " takes no value";
            return false;
        }
        if (!flag && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = Printable(name) + " needs a value";
                return false;
            }
            // Takes the next argument whatever it looks like, even "--" or another option; the
            // increment keeps the loop from reading it again.
            value = args[++i];
        }
        if (!syntax.Take(name, value, error)) return false;
    }
    return true;
}

}  // namespace

int Fail(const CommandVoice& voice, const std::string& message) {
    std::string said = message;
    if (voice.OneLine)
        for (char& c : said)
            if (c == '\n' || c == '\r') c = ' ';
    std::cerr << "selfshow " << voice.Name << ": " << said << "\n";
    // Returning the status lets a command end with "return Fail(...)".
    return 2;
}

int UsageError(const CommandVoice& voice, const std::string& message) {
    return Fail(voice, message + "\ntry 'selfshow " + voice.Name + " --help'");
}

// On false the caller returns status: 0 after help, 2 after a usage error. On true status is left
// as it was.
bool StartCommand(const CommandSyntax& syntax, const Arguments& args, std::vector<std::string>& positionals,
                  int& status) {
    positionals.clear();
    if (WantsHelp(args)) {
        std::cout << syntax.Usage;
        status = 0;
        return false;
    }
    std::string error;
    // Success is judged by the empty message, so a Take that returns false has to set error.
    if (WalkArguments(args, syntax, positionals, error) && positionals.empty()) error = syntax.NoPositional;
    if (error.empty()) return true;
    status = UsageError(syntax.Voice, error);
    return false;
}

}  // namespace selfshow
