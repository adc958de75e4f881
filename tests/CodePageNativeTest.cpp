// The native executable, and `selfshow view` of a built file, show the code
// page the document records: in a UTF-8 terminal each cell as its byte's
// character in that code page, in another as that character's ASCII
// stand-in. A file of the payload form written before the code page was
// recorded shows as 437, and one whose code page field holds no known code
// page says it is damaged and shows nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "backends/terminal/Colours.h"
#include "tests/PayloadEdit.h"
#include "tests/RecordedSample.h"
#include "tests/TerminalPty.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/NativeExecutable.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow::testing {
namespace {

// The native executable of the sample, at path, with the payload edited as given.
void WriteNative(const std::string& path, uint16_t number, const PayloadEdit& edit = nullptr) {
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildNativeExecutable(RecordedDocument(number), HostNativeCpu(), file, error)) << error;
    if (edit) ResealPayload(file, true, edit);
    WriteBytes(path, file);
    ASSERT_EQ(chmod(path.c_str(), 0755), 0);
}

// The model's first screen for the file as the tool reads it, with the code page it records.
std::unique_ptr<Run> ModelOf(const std::string& path) {
    LoadedDocument loaded;
    std::string error;
    EXPECT_TRUE(LoadDocument(path, BuildSettings{}, loaded, error)) << error;
    return Simulate(std::move(loaded), "");
}

void EndWithEsc(PtyTerminal& terminal) {
    terminal.Send("\x1b");
    const int status = terminal.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

class NativeCodePage : public ::testing::TestWithParam<uint16_t> {};

TEST_P(NativeCodePage, ShowsTheRecordedCodePage) {
    const ScratchFolder folder;
    const std::string path = folder.Path("native");
    WriteNative(path, GetParam());
    const auto model = ModelOf(path);
    ASSERT_EQ(model->Document.Page.Number, GetParam());
    CodePage page{};
    ASSERT_TRUE(FindCodePage(GetParam(), page));
    PtyTerminal terminal({path});
    EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 25, 0, page), "");
    EndWithEsc(terminal);
}

TEST_P(NativeCodePage, ShowsItsAsciiStandInsInATerminalWithoutUtf8) {
    const ScratchFolder folder;
    const std::string path = folder.Path("native");
    WriteNative(path, GetParam());
    const auto model = ModelOf(path);
    TerminalLook look;
    look.Lang = "C";
    PtyTerminal terminal({path}, look);
    ASSERT_TRUE(terminal.SettleUntil("line 0"));
    terminal.Settle();
    for (int row = 1; row <= 3; ++row) {
        std::string expected;
        for (int column = 0; column < ScreenColumns; ++column)
            expected += static_cast<char>(terminal::AsciiStandIn(model->Pc.CharAt(row, column), model->Document.Page));
        EXPECT_EQ(terminal.RowText(row), expected) << "row " << row;
    }
    EndWithEsc(terminal);
}

// Without UTF-8 a cell holds one ASCII character: a letter of any code page
// as the first letter of its transliteration, a line as its look-alike, and
// the shades and the full block each a stand-in of its own.
TEST(AsciiStandIns, EachLetterIsTheFirstOfItsTransliteration) {
    struct StandInCase {
        uint16_t Number;
        const char* Glyph;
        char StandIn;
    } const cases[] = {
        {866, "Ж", 'Z'}, {866, "ж", 'z'}, {866, "Д", 'D'}, {866, "ё", 'e'}, {866, "Ш", 'S'}, {866, "═", '='},
        {737, "Ω", 'O'}, {737, "λ", 'l'}, {737, "ά", 'a'}, {850, "Ø", 'O'}, {850, "é", 'e'}, {852, "ł", 'l'},
        {852, "Ř", 'R'}, {857, "ı", 'i'}, {857, "Ğ", 'G'}, {865, "å", 'a'},
        {437, "░", '.'}, {437, "▒", ':'}, {437, "▓", '%'}, {437, "█", '#'}, {866, "░", '.'}, {850, "▓", '%'},
        {437, "é", 'e'}, {437, "Σ", 'S'},
    };
    for (const StandInCase& c : cases) {
        CodePage page{};
        ASSERT_TRUE(FindCodePage(c.Number, page));
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(Utf8ToCodePage(Bytes(c.Glyph), page, bytes, error)) << c.Glyph;
        ASSERT_EQ(bytes.size(), 1u) << c.Number << " " << c.Glyph;
        EXPECT_EQ(terminal::AsciiStandIn(bytes[0], page), c.StandIn) << c.Number << " " << c.Glyph;
    }
}

// `selfshow view` of a DOS file shows the code page its layout record names.
TEST_P(NativeCodePage, ViewShowsTheDosFileInIt) {
    const ScratchFolder folder;
    const std::string path = folder.Path("DOC.EXE");
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildDosExecutable(RecordedDocument(GetParam()), {}, file, error)) << error;
    WriteBytes(path, file);
    const auto model = ModelOf(path);
    PtyTerminal terminal({SELFSHOW_BINARY, "view", path});
    EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256, 25, 0, model->Document.Page), "");
    EndWithEsc(terminal);
}

INSTANTIATE_TEST_SUITE_P(CodePages, NativeCodePage, ::testing::ValuesIn(RecordedPages),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(NativeCodePageRecord, TheOlderPayloadShowsAs437) {
    const ScratchFolder folder;
    const std::string path = folder.Path("native");
    WriteNative(path, 866, RemoveCodePageWord);
    const auto model = ModelOf(path);
    ASSERT_EQ(model->Document.Page.Number, 437);
    PtyTerminal terminal({path});
    EXPECT_EQ(SettleUntilModel(terminal, model->Pc, Palette::Indexed256), "");
    EndWithEsc(terminal);
}

TEST(NativeCodePageRecord, AnUnknownCodePageIsDamage) {
    const ScratchFolder folder;
    const std::string path = folder.Path("native");
    WriteNative(path, 866, [](std::vector<uint8_t>& payload) { SetCodePageWord(payload, 1234); });
    PtyTerminal terminal({path});
    const int status = terminal.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(terminal.Output().find("this file is damaged: the document's code page is none that this viewer knows"),
              std::string::npos)
        << terminal.Output();
    EXPECT_EQ(terminal.Output().find("\x1b["), std::string::npos) << "the screen was not touched";
}

}  // namespace
}  // namespace selfshow::testing
