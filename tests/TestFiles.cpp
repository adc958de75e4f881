#include "tests/TestFiles.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace selfshow::testing {

ScratchFolder::ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "selfshow-test.XXXXXX").string();
    if (mkdtemp(name.data())) {
        Folder = name;
        return;
    }
    // Without its folder every path of the test would name a file at the
    // root (a full disk does this), where a test run must write nothing: the
    // test process ends here.
    std::fprintf(stderr, "cannot make a folder for the test under %s\n",
                 std::filesystem::temp_directory_path().c_str());
    std::exit(EXIT_FAILURE);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    if (!Folder.empty()) std::filesystem::remove_all(Folder, ignored);
}

std::string ScratchFolder::Write(const std::string& name, const std::string& text) const {
    const std::string path = Path(name);
    WriteText(path, text);
    return path;
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string CommandOutput(const std::string& command, int& status) {
    std::string out;
    status = -1;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose waits for the command and gives its wait status, not the plain exit code: exit 3
    // arrives as 768 on Linux.
    status = pclose(pipe);
    return out;
}

}  // namespace selfshow::testing
