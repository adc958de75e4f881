#pragma once
// The key script of `selfshow simulate`: named keys, typed text, raw pairs
// and tick delays, as (delay, scan code, character code) entries.
#include <string>
#include <string_view>
#include <vector>

#include "backends/model/ModelPc.h"
#include "platform/CodePage.h"

namespace selfshow {

// False with a message naming the offending token on a script that does not parse.
// The named keys a script may use, as one sentence for messages and help.
std::string KeyScriptNames();

// Typed text is UTF-8: a character beyond ASCII is typed as the byte of the
// document's code page page that shows it, as a keyboard driver of that code
// page gives it (scan code 0); one the code page lacks is an error.
bool ParseKeyScript(std::string_view script, std::vector<ScriptKey>& keys, std::string& error,
                    const CodePage& page = Cp437);

}  // namespace selfshow
