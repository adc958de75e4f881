// Letters of the code pages beyond 437 typed into the Windows viewer under
// wine as the console gives them, Unicode characters: each case of
// tests/typed-letters.txt, the screen it leaves against the model's, and a
// file written under a typed name bears that name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/TestFiles.h"
#include "tests/TypedLetters.h"
#include "tests/ViewerHarness.h"
#include "tests/wine/WineRun.h"
#include "tool/files/WindowsExecutable.h"

namespace selfshow {
namespace {

using testing::TypedLettersCase;

LoadedDocument DocumentOf(const TypedLettersCase& c) {
    BuildSettings settings;
    std::string error;
    EXPECT_TRUE(TakeDocumentOption("--codepage", std::to_string(c.Number), settings, error)) << error;
    LoadedDocument document;
    EXPECT_TRUE(ImageFromSource(testing::Bytes(c.Document), settings, document, error)) << error;
    return document;
}

class TypedLettersUnderWine : public ::testing::TestWithParam<TypedLettersCase> {};

TEST_P(TypedLettersUnderWine, TheScreenAndTheFilesAreTheModels) {
    const TypedLettersCase& c = GetParam();
    CaseFolder folder("typed-" + c.TestName());
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildWindowsExecutable(DocumentOf(c), WindowsCpu::X86_64, file, error)) << error;
    testing::WriteBytes((folder.Dir / "VIEW.EXE").string(), file);
    // Esc leaves a field the script ends in, and another ends the viewer.
    std::string keys = c.Keys + " Esc";
    if (testing::Simulate(DocumentOf(c), keys)->End != RunEnd::Exit) keys += " Esc";
    const auto model = testing::Simulate(DocumentOf(c), keys);
    ASSERT_EQ(model->End, RunEnd::Exit);
    const CodePage page = model->Document.Page;
    ASSERT_EQ(page.Number, c.Number);
    WineRun run;
    run.Page = page;
    ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys, run), model->Pc, page);

    // Ended by a Ctrl-C event where the keys leave it, the console shows every cell the model does then.
    const auto before = testing::Simulate(DocumentOf(c), c.Keys);
    CaseFolder stopped("typed-stopped-" + c.TestName());
    testing::WriteBytes((stopped.Dir / "VIEW.EXE").string(), file);
    run.Then = "CTRL-C";
    const WineScreen wine = RunUnderWine(stopped.Dir, before->Pc.Keys, run);
    ASSERT_TRUE(wine.Read) << "no screen from the console helper";
    int differing = 0;
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            const size_t at = size_t(row) * ScreenColumns + column;
            const unsigned glyph = page.Glyph(before->Pc.CharAt(row, column));
            if (wine.Chars[at] != glyph && ++differing <= 5)
                ADD_FAILURE() << "before Ctrl-C, cell " << row << "," << column << ": wine U+" << std::hex
                              << wine.Chars[at] << ", model U+" << glyph;
        }
    EXPECT_EQ(differing, 0);

    std::vector<std::string> names, expected;
    // Beside the viewer and the helper's screen.txt, wine may make its HOME's dot folders.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Dir)) {
        const std::string name = entry.path().filename();
        if (name != "VIEW.EXE" && name != "screen.txt" && name[0] != '.') names.push_back(name);
    }
    for (const ModelFile& written : model->Pc.Files) {
        expected.push_back(CodePageToUtf8(page, reinterpret_cast<const uint8_t*>(written.Name.data()), written.Name.size()));
        EXPECT_TRUE(testing::ReadBytes(folder.Dir / expected.back()) == written.Bytes) << "what " << expected.back() << " holds";
    }
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << "the names of the files written";
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedLettersUnderWine, ::testing::ValuesIn(testing::TypedLettersCases()),
                         testing::TypedLettersName);

}  // namespace
}  // namespace selfshow
