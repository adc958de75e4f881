#include "tool/CommandLine.h"

namespace selfshow {

bool IsOneOf(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* known : names)
        if (name == known) return true;
    return false;
}

bool WalkArguments(const Arguments& args, const OptionIsKnown& knows, const ApplyOption& take, std::string& positional,
                   std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        if (name.size() < 2 || name[0] != '-') {
            if (!positional.empty()) {
                error = "unexpected argument '" + name + "'";
                return false;
            }
            positional = name;
            continue;
        }
        const size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        if (!knows(name)) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            value = args[++i];
        }
        if (!take(name, value, error)) return false;
    }
    return true;
}

}  // namespace selfshow
