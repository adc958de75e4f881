#pragma once
// The cases of tests/typed-letters.txt: letters of a code page beyond 437
// typed into the fields and searches that fold its capitals and small
// letters, each with the document of its code page. The terminal's, the
// native file's and the Windows console's typing tests read them; the page's
// test reads the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace selfshow::testing {

struct TypedLettersCase {
    uint16_t Number;
    std::string Name;
    std::string Document;  // UTF-8, a line end after each line
    std::string Keys;      // a key script, its typed text UTF-8

    // The case's name in a parameterised test: cp866_SmallFindsCapitals.
    std::string TestName() const { return "cp" + std::to_string(Number) + "_" + Name; }
};

inline void PrintTo(const TypedLettersCase& c, std::ostream* out) { *out << c.TestName(); }
inline std::string TypedLettersName(const ::testing::TestParamInfo<TypedLettersCase>& info) {
    return info.param.TestName();
}

// The cases in their order; a failure for a row that cannot be read.
inline std::vector<TypedLettersCase> TypedLettersCases() {
    std::ifstream in(std::string(SELFSHOW_SOURCE_DIR) + "/tests/typed-letters.txt");
    std::map<uint16_t, std::string> documents;
    std::vector<TypedLettersCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t name = line.find('\t'), rest = line.find('\t', name + 1);
        if (rest == std::string::npos) {
            ADD_FAILURE() << "typed-letters.txt: a row without its three fields: " << line;
            continue;
        }
        const auto number = static_cast<uint16_t>(std::stoi(line.substr(0, name)));
        const std::string kind = line.substr(name + 1, rest - name - 1), text = line.substr(rest + 1);
        if (kind == "document") {
            std::string document;
            for (size_t at = 0;;) {
                const size_t apart = text.find(" | ", at);
                document += text.substr(at, apart - at) + "\n";
                if (apart == std::string::npos) break;
                at = apart + 3;
            }
            documents[number] = document;
        } else if (documents.count(number) == 0) {
            ADD_FAILURE() << "typed-letters.txt: the case " << kind << " stands before its code page's document";
        } else {
            cases.push_back({number, kind, documents[number], text});
        }
    }
    if (cases.empty()) ADD_FAILURE() << "typed-letters.txt holds no case";
    return cases;
}

}  // namespace selfshow::testing
