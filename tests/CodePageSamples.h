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
#include "tests/TestFiles.h"
#include "tool/sources/Encoding.h"

namespace selfshow::testing {

// The code page of a number; a failure when there is none.
inline CodePage PageNumbered(uint16_t number) {
    CodePage page{};
    EXPECT_TRUE(FindCodePage(number, page)) << number;
    return page;
}

// The bytes of a UTF-8 text in the code page; a failure when it has no form there.
inline std::vector<uint8_t> InCodePage(const std::string& utf8, const CodePage& page) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(Utf8ToCodePage(std::vector<uint8_t>(utf8.begin(), utf8.end()), page, bytes, error)) << error;
    return bytes;
}

struct CodePageSample {
    uint16_t Number;
    std::string Text;     // UTF-8: letters particular to the code page
    std::string BoxLine;  // UTF-8: its box lines, shades and blocks

    CodePage Page() const { return PageNumbered(Number); }
    // The document the targets show: the text on its first line, the box line on the second.
    std::string Document() const { return Text + "\n" + BoxLine + "\n"; }
};

inline void PrintTo(const CodePageSample& sample, std::ostream* out) { *out << "cp" << sample.Number; }
// A parameterised test's name for a sample: cp866.
inline std::string SampleName(const ::testing::TestParamInfo<CodePageSample>& info) {
    return "cp" + std::to_string(info.param.Number);
}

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
