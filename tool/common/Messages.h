#pragma once
// Names and values as the tool's messages quote them: control bytes and bytes
// that are not UTF-8 escaped, so that a hostile file name or argument cannot
// act on the terminal that shows the message.
#include <functional>
#include <string>

namespace selfshow {

std::string Printable(const std::string& text);
// 'text', printable.
std::string Quoted(const std::string& text);

// Runs a command; an exception it lets out becomes one line on standard
// error and exit status 70 (an internal fault), 2 when memory ran out.
int RunGuarded(const std::function<int()>& command);

}  // namespace selfshow
