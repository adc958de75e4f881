#pragma once
// The key script of `selfshow simulate`: named keys, typed text, raw pairs
// and tick delays, as (delay, scan code, character code) entries.
#include <string>
#include <string_view>
#include <vector>

#include "backends/model/ModelPc.h"

namespace selfshow {

// False with a message naming the offending token on a script that does not parse.
// The named keys a script may use, as one sentence for messages and help.
std::string KeyScriptNames();

bool ParseKeyScript(std::string_view script, std::vector<ScriptKey>& keys, std::string& error);

}  // namespace selfshow
