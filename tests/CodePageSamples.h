#pragma once
// The sample of each code page, read from tests/codepage-samples.txt, the one
// table that the code-page tests of every target (the tool's commands, the
// terminal, the native executable, the Windows console, the page) read.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace selfshow::testing {

struct CodePageSample {
    uint16_t Number;
    std::string Text;     // UTF-8: letters particular to the code page
    std::string BoxLine;  // UTF-8: its box lines, shades and blocks

    CodePage Page() const {
        CodePage page{};
        EXPECT_TRUE(FindCodePage(Number, page)) << Number;
        return page;
    }
    // The document the targets show: the text on its first line, the box line on the second.
    std::string Document() const { return Text + "\n" + BoxLine + "\n"; }
};

inline void PrintTo(const CodePageSample& sample, std::ostream* out) { *out << "cp" << sample.Number; }

// The rows of the table in their order; a failure when it cannot be read.
inline std::vector<CodePageSample> CodePageSamples() {
    std::ifstream in(std::string(SELFSHOW_SOURCE_DIR) + "/tests/codepage-samples.txt");
    std::vector<CodePageSample> samples;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const size_t text = line.find('\t'), box = line.find('\t', text + 1);
        if (box == std::string::npos) {
            ADD_FAILURE() << "codepage-samples.txt: a row without its three fields: " << line;
            continue;
        }
        samples.push_back({static_cast<uint16_t>(std::stoi(line.substr(0, text))),
                           line.substr(text + 1, box - text - 1), line.substr(box + 1)});
    }
    if (samples.size() != CodePageCount) ADD_FAILURE() << "codepage-samples.txt holds " << samples.size() << " rows";
    return samples;
}

}  // namespace selfshow::testing
