#include "tool/commands/CommandLine.h"

#include <iostream>

#include "tool/common/Messages.h"

namespace selfshow {

namespace {

constexpr const char* EndOfOptions = "--";

bool IsOption(const std::string& arg) { return arg.size() >= 2 && arg[0] == '-'; }

bool TakePositional(const std::string& arg, const CommandSyntax& syntax, WalkedArguments& walked,
                    std::string& error) {
    if (!syntax.ManyPositionals && !walked.Positionals.empty()) {
        error = "unexpected argument " + Quoted(arg);
        return false;
    }
    walked.Positionals.push_back(arg);
    return true;
}

}  // namespace

bool WalkArguments(const Arguments& args, const CommandSyntax& syntax, WalkedArguments& walked, std::string& error) {
    walked = WalkedArguments{};
    if (WantsHelp(args)) {
        walked.Help = true;
        return true;
    }
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        if (!optionsEnded && name == EndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !IsOption(name)) {
            if (!TakePositional(name, syntax, walked, error)) return false;
            continue;
        }
        const size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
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
            value = args[++i];
        }
        if (!syntax.Take(name, value, error)) return false;
    }
    return true;
}

bool StartCommand(const char* name, const Arguments& args, const CommandSyntax& syntax, const std::string& usage,
                  WalkedArguments& walked, int& status) {
    std::string error;
    if (WalkArguments(args, syntax, walked, error) && walked.Help) {
        std::cout << usage;
        status = 0;
        return false;
    }
    if (error.empty() && walked.Positionals.empty()) error = "no document given";
    if (error.empty()) return true;
    std::cerr << "selfshow " << name << ": " << error << "\ntry 'selfshow " << name << " --help'\n";
    status = 2;
    return false;
}

bool WalkArguments(const Arguments& args, const OptionIsKnown& knows, const ApplyOption& take, std::string& positional,
                   std::string& error) {
    CommandSyntax syntax;
    syntax.TakesValue = knows;
    syntax.Take = take;
    WalkedArguments walked;
    if (!WalkArguments(args, syntax, walked, error)) return false;
    if (!walked.Positionals.empty()) positional = walked.Positionals[0];
    return true;
}

}  // namespace selfshow
