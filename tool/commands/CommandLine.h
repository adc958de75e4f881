#pragma once
// The shape every command's arguments share: positional arguments (the
// document or text) and options, most of which take a value, given as
// "--name value" or "--name=value". "--" ends the options: everything after
// it is positional, however it begins.
#include <functional>
#include <string>
#include <vector>

#include "tool/commands/Commands.h"
#include "tool/common/Options.h"

namespace selfshow {

using OptionIsKnown = std::function<bool(const std::string& name)>;
// Applies an option's value (empty for a flag); false with error set when the value is bad.
using ApplyOption = std::function<bool(const std::string& name, const std::string& value, std::string& error)>;

// What one command accepts.
struct CommandSyntax {
    OptionIsKnown TakesValue;          // options followed by a value
    OptionIsKnown IsFlag;              // options that stand alone; may be empty
    ApplyOption Take;
    bool ManyPositionals = false;      // check takes any number of documents
};

struct WalkedArguments {
    bool Help = false;  // --help or -h before any "--": nothing else is looked at
    std::vector<std::string> Positionals;
};

// An argument longer than "-" that starts with "-" is an option; the first
// "=" in it ends its name. Unknown options, a missing value, a value given to
// a flag and a second positional argument (unless many are allowed) are errors.
bool WalkArguments(const Arguments& args, const CommandSyntax& syntax, WalkedArguments& walked, std::string& error);

// The usual start of a command that reads documents: the arguments walked,
// the usage printed for --help, an error (no document given included) told
// as "selfshow NAME: ERROR" with a pointer to --help. Whether the command
// goes on; when not, status is its exit status.
bool StartCommand(const char* name, const Arguments& args, const CommandSyntax& syntax, const std::string& usage,
                  WalkedArguments& walked, int& status);

// The same for a command of one positional argument and options that all
// take a value; positional is left empty when none is given.
bool WalkArguments(const Arguments& args, const OptionIsKnown& knows, const ApplyOption& take, std::string& positional,
                   std::string& error);

}  // namespace selfshow
