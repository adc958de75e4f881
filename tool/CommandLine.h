#pragma once
// The shape every command's arguments share: one positional argument (the
// document or text) and options that each take a value, given as
// "--name value" or "--name=value".
#include <functional>
#include <initializer_list>
#include <string>

#include "tool/Commands.h"

namespace selfshow {

using OptionIsKnown = std::function<bool(const std::string& name)>;
// Applies an option's value; false with error set when the value is bad.
using ApplyOption = std::function<bool(const std::string& name, const std::string& value, std::string& error)>;

// Whether name is one of names: the usual OptionIsKnown.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names);

// An argument longer than "-" that starts with "-" is an option; the first
// "=" in it ends its name. Unknown options, a missing value and a second
// positional argument are errors. positional is left empty when none is given.
bool WalkArguments(const Arguments& args, const OptionIsKnown& knows, const ApplyOption& take, std::string& positional,
                   std::string& error);

}  // namespace selfshow
