// Letters of the code pages beyond 437 typed as UTF-8 on a terminal
// (libvterm on a pseudo-terminal, a UTF-8 locale), into the native file
// built in the code page and into `selfshow view` of it: each case of
// tests/typed-letters.txt, key by key, cell for cell against the model, and
// a file written under a typed name bears that name in UTF-8.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/TypedLetters.h"
#include "tests/ViewerHarness.h"
#include "tool/files/DocumentInput.h"

namespace selfshow::testing {
namespace {

// One key of a script as a terminal sends it, with the script up to it.
struct TerminalStep {
    std::string Bytes;
    std::string Script;
};

// The keys the table's scripts use, as a terminal sends them: typed text
// as its UTF-8, Enter, Backspace and Esc as their bytes.
std::vector<TerminalStep> TerminalSteps(const std::string& script) {
    std::vector<TerminalStep> steps;
    std::string sofar;
    for (size_t at = 0; at < script.size();) {
        if (script[at] == ' ') {
            ++at;
            continue;
        }
        std::string token, bytes;
        if (script[at] == '"') {
            const size_t end = script.find('"', at + 1);
            EXPECT_NE(end, std::string::npos) << script;
            if (end == std::string::npos) return {};
            token = script.substr(at, end + 1 - at);
            bytes = script.substr(at + 1, end - at - 1);
            EXPECT_EQ(bytes.find('\\'), std::string::npos) << "no escape is sent as a terminal would: " << token;
            at = end + 1;
        } else {
            const size_t end = std::min(script.find(' ', at), script.size());
            token = script.substr(at, end - at);
            at = end;
            if (token == "Enter") bytes = "\r";
            if (token == "Backspace") bytes = "\x7f";
            if (token == "Esc") bytes = "\x1b";
            EXPECT_FALSE(bytes.empty()) << "no terminal bytes for the key " << token;
        }
        sofar += (sofar.empty() ? "" : " ") + token;
        steps.push_back({bytes, sofar});
    }
    return steps;
}

// The model's run of the built file with the keys.
std::unique_ptr<selfshow::testing::Run> ModelOf(const std::string& path, const std::string& keys) {
    LoadedDocument loaded;
    std::string error;
    EXPECT_TRUE(LoadDocument(path, BuildSettings{}, loaded, error)) << error;
    return Simulate(std::move(loaded), keys);
}

class TypedLettersOnATerminal : public ::testing::TestWithParam<TypedLettersCase> {};

// The native file and view of it, in the case's folder: each key against
// the model, then the files the viewer wrote against the model's, by their
// names in UTF-8.
TEST_P(TypedLettersOnATerminal, EachKeyShowsWhatTheModelShows) {
    const TypedLettersCase& c = GetParam();
    const ScratchFolder folder;
    const std::string built = folder.Path("letters");
    const std::string command = std::string(SELFSHOW_BINARY) + " build " + folder.Write("letters.txt", c.Document) +
                                " --codepage " + std::to_string(c.Number) + " --target native -o " + built;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const CodePage page = ModelOf(built, "")->Document.Page;
    ASSERT_EQ(page.Number, c.Number);
    const std::vector<TerminalStep> steps = TerminalSteps(c.Keys);
    for (const std::vector<std::string>& program :
         {std::vector<std::string>{built}, std::vector<std::string>{SELFSHOW_BINARY, "view", built}}) {
        SCOPED_TRACE(program.size() == 1 ? "the native file" : "selfshow view");
        const std::string written = folder.Path("written");
        std::filesystem::remove_all(written);
        std::filesystem::create_directory(written);
        std::vector<std::string> argv = {"/usr/bin/env", "-C", written};
        argv.insert(argv.end(), program.begin(), program.end());
        PtyTerminal terminal(argv);
        EXPECT_EQ(SettleUntilModel(terminal, ModelOf(built, "")->Pc, Palette::Indexed256, 25, 0, page), "")
            << "the first screen";
        std::unique_ptr<selfshow::testing::Run> model;
        for (const TerminalStep& step : steps) {
            terminal.Send(step.Bytes);
            model = ModelOf(built, step.Script);
            EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 25, 0, page), "")
                << "after " << step.Script;
        }
        // Esc leaves a field the script ends in, and another ends the viewer.
        std::string ended = c.Keys;
        for (int esc = 0; esc < 2 && terminal.Running(); ++esc) {
            terminal.Send("\x1b");
            ended += " Esc";
            if (ModelOf(built, ended)->End == RunEnd::Exit) break;
            EXPECT_EQ(SettleUntilModel(terminal, ModelOf(built, ended)->Pc, Palette::Indexed256, 25, 0, page), "")
                << "after " << ended;
        }
        const int status = terminal.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        ASSERT_TRUE(model);
        std::vector<std::string> names, expected;
        for (const auto& entry : std::filesystem::directory_iterator(written)) names.push_back(entry.path().filename());
        for (const ModelFile& file : model->Pc.Files) {
            expected.push_back(CodePageToUtf8(page, reinterpret_cast<const uint8_t*>(file.Name.data()), file.Name.size()));
            EXPECT_TRUE(ReadBytes(written + "/" + expected.back()) == file.Bytes) << "what " << expected.back() << " holds";
        }
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << "the names of the files written";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedLettersOnATerminal, ::testing::ValuesIn(TypedLettersCases()), TypedLettersName);

}  // namespace
}  // namespace selfshow::testing
