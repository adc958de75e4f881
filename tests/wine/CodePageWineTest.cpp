// The Windows viewer under wine shows the code page its document records,
// from the payload behind the stub and from the DOS image's layout record of
// the one file for DOS and Windows: every cell the character of the model's
// byte in that code page. The forms written before the code page was
// recorded show as 437; a code page field that holds no known code page is
// damage, said as such.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/PayloadEdit.h"
#include "tests/RecordedSample.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tests/wine/WineRun.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/WindowsExecutable.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

enum class Carrier : uint8_t { Payload, DosImage };  // the Windows file, the DOS and Windows file

// A change to the built file: none, its older form, a code page field of 1234.
enum class Edit : uint8_t { None, OlderForm, UnknownCodePage };

void WriteView(const std::string& path, uint16_t number, Carrier carrier, Edit edit) {
    const LoadedDocument document = testing::RecordedDocument(number, 40);
    std::string error;
    std::vector<uint8_t> file, dos;
    if (carrier == Carrier::Payload) {
        ASSERT_TRUE(BuildWindowsExecutable(document, WindowsCpu::X86_64, file, error)) << error;
        if (edit == Edit::OlderForm) testing::ResealPayload(file, false, testing::RemoveCodePageWord);
        if (edit == Edit::UnknownCodePage)
            testing::ResealPayload(file, false, [](std::vector<uint8_t>& p) { testing::SetCodePageWord(p, 1234); });
    } else {
        ASSERT_TRUE(BuildDosExecutable(document, {}, dos, error)) << error;
        if (edit == Edit::OlderForm) testing::FirstLayoutRecord(dos);
        if (edit == Edit::UnknownCodePage) testing::SetLayoutCodePage(dos, 1234);
        ASSERT_TRUE(BuildDosWindowsExecutable(dos, WindowsCpu::X86_64, file, error)) << error;
    }
    WriteBytes(path, file);
}

struct CodePageCase {
    const char* Name;
    uint16_t Built;
    Carrier Kind;
    Edit Change;
    uint16_t Shown;
};

const CodePageCase Cases[] = {
    {"Windows866", 866, Carrier::Payload, Edit::None, 866},
    {"Windows737", 737, Carrier::Payload, Edit::None, 737},
    {"DosWindows866", 866, Carrier::DosImage, Edit::None, 866},
    {"DosWindows737", 737, Carrier::DosImage, Edit::None, 737},
    {"WindowsOlderPayload", 866, Carrier::Payload, Edit::OlderForm, 437},
    {"DosWindowsFirstRecordForm", 737, Carrier::DosImage, Edit::OlderForm, 437},
};

void PrintTo(const CodePageCase& c, std::ostream* out) { *out << c.Name; }

class WineCodePage : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(WineCodePage, CellsShowTheRecordedCodePage) {
    const CodePageCase& c = GetParam();
    CaseFolder folder(std::string("codepage-") + c.Name);
    const std::string path = (folder.Dir / "VIEW.EXE").string();
    WriteView(path, c.Built, c.Kind, c.Change);
    LoadedDocument loaded;
    std::string error;
    ASSERT_TRUE(LoadDocument(path, BuildSettings{}, loaded, error)) << error;
    ASSERT_EQ(loaded.Page.Number, c.Shown);
    const CodePage page = loaded.Page;
    const auto model = testing::Simulate(std::move(loaded), "PgDn PgUp Esc");
    ASSERT_EQ(model->End, RunEnd::Exit);
    ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys), model->Pc, page);
}

INSTANTIATE_TEST_SUITE_P(Recorded, WineCodePage, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(WineCodePageRecord, AnUnknownCodePageIsDamage) {
    for (const Carrier carrier : {Carrier::Payload, Carrier::DosImage}) {
        SCOPED_TRACE(carrier == Carrier::Payload ? "payload" : "DOS image");
        CaseFolder folder("codepage-unknown");
        WriteView((folder.Dir / "VIEW.EXE").string(), 866, carrier, Edit::UnknownCodePage);
        std::string err;
        EXPECT_EQ(RunWithoutConsole(folder.Dir, "VIEW.EXE", err), 1);
        EXPECT_NE(err.find("this file is damaged: the document's code page is none that this viewer knows"),
                  std::string::npos)
            << err;
    }
}

}  // namespace
}  // namespace selfshow
