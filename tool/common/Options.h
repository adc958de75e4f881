#pragma once
// Telling an option's name among the ones a command or a part of one takes.
#include <initializer_list>
#include <string>

namespace selfshow {

// Whether name is one of names: the usual OptionIsKnown.
bool IsOneOf(const std::string& name, std::initializer_list<const char*> names);

}  // namespace selfshow
