#pragma once
// The shape every command's arguments share: positional arguments (the
// document or text) and options, most of which take a value, given as
// "--name value" or "--name=value". "--" ends the options: everything after
// it is positional, however it begins. And how every command begins and
// fails: one way to walk its arguments, to answer --help and to say what
// went wrong.
#include <functional>
#include <string>
#include <vector>

#include "tool/commands/Commands.h"
#include "tool/common/Options.h"

namespace selfshow {

using OptionIsKnown = std::function<bool(const std::string& name)>;
// Applies an option's value (empty for a flag); false with error set when the value is bad.
using ApplyOption = std::function<bool(const std::string& name, const std::string& value, std::string& error)>;

// How a command signs what it says on standard error: "selfshow NAME: MESSAGE".
struct CommandVoice {
    const char* Name;
    // Every message on one line, whatever it quotes from its input (simulate's).
    bool OneLine = false;
};

// Says message as the command's on standard error; returns 2, the exit
// status of a command that could not do its work.
int Fail(const CommandVoice& voice, const std::string& message);
// The same for a usage error, with a pointer to the command's --help.
int UsageError(const CommandVoice& voice, const std::string& message);

// What one command accepts.
struct CommandSyntax {
    CommandVoice Voice;
    std::string Usage;                 // printed for --help
    OptionIsKnown TakesValue{};        // options followed by a value
    OptionIsKnown IsFlag{};            // options that stand alone; may be empty
    ApplyOption Take{};
    bool ManyPositionals = false;      // check takes any number of documents
    const char* NoPositional = "no document given";  // the usage error when none is given
};

// The start of every command: the arguments walked, the usage printed for
// --help or -h (before any "--": nothing else is looked at then), a usage
// error told with a pointer to --help. An argument longer than "-" that
// starts with "-" is an option; the first "=" in it ends its name. Unknown
// options, a missing value, a value given to a flag, a second positional
// argument (unless many are allowed) and none at all are usage errors.
// Whether the command goes on with its positional arguments; when not,
// status is its exit status.
bool StartCommand(const CommandSyntax& syntax, const Arguments& args, std::vector<std::string>& positionals,
                  int& status);

}  // namespace selfshow
