// Every kind of built file records the document's code page, and every reader
// of the file takes it from there: a build in code page 866 or 737 reads back
// with no --codepage, through the tool's commands as through its readers.
// Files of the forms written before the code page was recorded read as 437;
// a recorded number that is no known code page is refused, saying so.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/PayloadEdit.h"
#include "tests/RecordedSample.h"
#include "tests/TestFiles.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/NativeExecutable.h"
#include "tool/files/WebPage.h"
#include "tool/files/WindowsExecutable.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

using testing::Bytes;
using testing::FirstLayoutRecord;
using testing::RecordedDocument;
using testing::RemoveCodePageWord;
using testing::ResealPagePayload;
using testing::ResealPayload;
using testing::SetCodePageWord;
using testing::SetLayoutCodePage;
using testing::CommandOutput;
using testing::ScratchFolder;

std::string Tool(const std::string& arguments, int& status) {
    return CommandOutput(std::string(SELFSHOW_BINARY) + " " + arguments + " 2>&1", status);
}

// --- a build of each kind reads back in its code page ---

struct TargetCase {
    const char* Target;
    std::vector<const char*> Files;  // what the build writes for -o doc (or -o the first of them)
};

const TargetCase Targets[] = {
    {"dos", {"doc.EXE"}},
    {"native", {"doc"}},
    {"windows", {"doc.exe"}},
    {"dos+windows", {"doc.EXE"}},
    {"html", {"doc.html"}},
    {"all", {"doc.EXE", "doc", "doc.html"}},
};

// A failing case names its target, not the bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* out) { *out << c.Target; }

class BuiltInCodePage : public ::testing::TestWithParam<TargetCase> {};

TEST_P(BuiltInCodePage, ReadsBackInItWithoutBeingTold) {
    const TargetCase& c = GetParam();
    for (const uint16_t number : testing::RecordedPages) {
        SCOPED_TRACE("code page " + std::to_string(number));
        const ScratchFolder folder;
        const std::string text = testing::RecordedSample(number), page = std::to_string(number);
        const std::string source = folder.Write("doc.txt", text);
        const std::string out = std::string(c.Target) == "all" ? "doc" : c.Files[0];
        int status = 0;
        const std::string built = Tool("build " + source + " --codepage " + page + " --target " + c.Target + " -o " +
                                          folder.Path(out),
                                      status);
        ASSERT_EQ(status, 0) << built;
        const std::string expectedScreen = Tool("simulate " + source + " --codepage " + page + " --format text", status);
        ASSERT_EQ(status, 0) << expectedScreen;
        for (const char* name : c.Files) {
            SCOPED_TRACE(name);
            const std::string file = folder.Path(name);
            LoadedDocument loaded;
            std::string error;
            ASSERT_TRUE(LoadDocument(file, BuildSettings{}, loaded, error)) << error;
            EXPECT_EQ(loaded.Page.Number, number);
            EXPECT_EQ(Tool("extract " + file + " --encoding utf-8", status), text);
            EXPECT_EQ(Tool("simulate " + file + " --format text", status), expectedScreen);
            // What the command line names holds over what the file records.
            BuildSettings given;
            ASSERT_TRUE(TakeDocumentOption("--codepage", "850", given, error)) << error;
            ASSERT_TRUE(LoadDocument(file, given, loaded, error)) << error;
            EXPECT_EQ(loaded.Page.Number, 850);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, BuiltInCodePage, ::testing::ValuesIn(Targets), [](const auto& info) {
    std::string name = info.param.Target;
    for (char& ch : name)
        if (ch == '+') ch = '_';
    return name;
});

// --- the older forms, and a damaged code page field ---

struct FileKind {
    const char* Name;
    std::vector<uint8_t> (*Build)(const LoadedDocument&);
    // Makes the file as the previous format wrote it: no code page.
    void (*Uncode)(std::vector<uint8_t>&);
    // Writes number into its code page field.
    void (*Record)(std::vector<uint8_t>&, uint16_t number);
};

std::vector<uint8_t> DosFile(const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildDosExecutable(document, {}, file, error)) << error;
    return file;
}
std::vector<uint8_t> NativeFile(const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildNativeExecutable(document, HostNativeCpu(), file, error)) << error;
    return file;
}
std::vector<uint8_t> WindowsFile(const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildWindowsExecutable(document, WindowsCpu::X86_64, file, error)) << error;
    return file;
}
std::vector<uint8_t> DosWindowsFile(const LoadedDocument& document) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildDosWindowsExecutable(DosFile(document), WindowsCpu::X86_64, file, error)) << error;
    return file;
}
std::vector<uint8_t> PageFile(const LoadedDocument& document) { return Bytes(WebPage(document)); }

const FileKind FileKinds[] = {
    {"Dos", DosFile, FirstLayoutRecord, SetLayoutCodePage},
    {"DosWindows", DosWindowsFile, FirstLayoutRecord, SetLayoutCodePage},
    {"Native", NativeFile, [](std::vector<uint8_t>& f) { ResealPayload(f, true, RemoveCodePageWord); },
     [](std::vector<uint8_t>& f, uint16_t n) {
         ResealPayload(f, true, [n](std::vector<uint8_t>& p) { SetCodePageWord(p, n); });
     }},
    {"Windows", WindowsFile, [](std::vector<uint8_t>& f) { ResealPayload(f, false, RemoveCodePageWord); },
     [](std::vector<uint8_t>& f, uint16_t n) {
         ResealPayload(f, false, [n](std::vector<uint8_t>& p) { SetCodePageWord(p, n); });
     }},
    {"Page", PageFile, [](std::vector<uint8_t>& f) { ResealPagePayload(f, RemoveCodePageWord); },
     [](std::vector<uint8_t>& f, uint16_t n) {
         ResealPagePayload(f, [n](std::vector<uint8_t>& p) { SetCodePageWord(p, n); });
     }},
};

void PrintTo(const FileKind& kind, std::ostream* out) { *out << kind.Name; }

class RecordedFile : public ::testing::TestWithParam<FileKind> {};

bool Read(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error,
          const BuildSettings& settings = {}) {
    return ImageFromBytes(file, settings, loaded, error, "doc");
}

TEST_P(RecordedFile, TheOlderFormReadsAs437) {
    const LoadedDocument source = RecordedDocument(866);
    std::vector<uint8_t> file = GetParam().Build(source);
    GetParam().Uncode(file);
    LoadedDocument loaded;
    std::string error;
    ASSERT_TRUE(Read(file, loaded, error)) << error;
    EXPECT_EQ(loaded.Page.Number, 437);
    EXPECT_EQ(StoredText(loaded), StoredText(source)) << "the same bytes, read in another code page";
    EXPECT_EQ(ValidateImage(loaded.Doc).Fault, ImageFault::None);
}

TEST_P(RecordedFile, ACodePageNoneKnowsIsRefused) {
    const std::vector<uint8_t> built = GetParam().Build(RecordedDocument(737));
    for (const uint16_t number : {uint16_t{0}, uint16_t{1234}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(number);
        std::vector<uint8_t> file = built;
        GetParam().Record(file, number);
        LoadedDocument loaded;
        std::string error;
        EXPECT_FALSE(Read(file, loaded, error));
        EXPECT_NE(error.find("its code page field holds " + std::to_string(number) +
                             ", which is none of the code pages 437, 850, 852, 857, 860, 863, 865, 866 or 737"),
                  std::string::npos)
            << error;
        // Naming a code page does not mend the file.
        BuildSettings given;
        ASSERT_TRUE(TakeDocumentOption("--codepage", "866", given, error)) << error;
        EXPECT_FALSE(Read(file, loaded, error, given));
    }
}

TEST_P(RecordedFile, EachKnownCodePageIsReadAsRecorded) {
    const std::vector<uint8_t> built = GetParam().Build(RecordedDocument(866));
    for (const uint16_t number : CodePageNumbers) {
        std::vector<uint8_t> file = built;
        GetParam().Record(file, number);
        LoadedDocument loaded;
        std::string error;
        ASSERT_TRUE(Read(file, loaded, error)) << error;
        EXPECT_EQ(loaded.Page.Number, number);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordedFile, ::testing::ValuesIn(FileKinds),
                         [](const auto& info) { return std::string(info.param.Name); });

// The command line says what is wrong, naming the file.
TEST(RecordedCodePage, ADamagedFieldIsAnErrorOfEveryCommand) {
    const ScratchFolder folder;
    std::vector<uint8_t> file = DosFile(RecordedDocument(866));
    SetLayoutCodePage(file, 999);
    const std::string path = folder.Path("DAMAGED.EXE");
    testing::WriteBytes(path, file);
    for (const char* command : {"extract", "simulate", "check", "screenshot"}) {
        SCOPED_TRACE(command);
        int status = 0;
        const std::string extra = std::string(command) == "screenshot" ? " -o " + folder.Path("shot.png") : "";
        const std::string out = Tool(std::string(command) + " " + path + extra, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << out;
        EXPECT_NE(out.find(path), std::string::npos) << out;
        EXPECT_NE(out.find("invalid document image: its code page field holds 999"), std::string::npos) << out;
    }
}

// extract writes a code page's bytes as stored: asked for the document's own
// code page it gives them, asked for another it says so rather than give
// bytes that read as other letters.
TEST(RecordedCodePage, ExtractWritesTheBytesOfTheDocumentsOwnCodePageOnly) {
    const ScratchFolder folder;
    const LoadedDocument source = RecordedDocument(866);
    const std::string path = folder.Path("DOC.EXE");
    testing::WriteBytes(path, DosFile(source));
    const std::vector<uint8_t> stored = StoredText(source);
    struct Case {
        const char* Options;
        bool Written;  // the stored bytes; else refused, naming both code pages
    };
    const Case cases[] = {
        {"--encoding cp866", true},
        {"", true},
        {"--encoding cp437", false},
        {"--plain --encoding cp850", false},
        {"--codepage 850 --encoding cp850", true},  // the code page named holds over the file's
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Options);
        int status = 0;
        const std::string out = Tool("extract " + path + " " + c.Options, status);
        ASSERT_TRUE(WIFEXITED(status));
        if (c.Written) {
            EXPECT_EQ(WEXITSTATUS(status), 0) << out;
            EXPECT_EQ(out, std::string(stored.begin(), stored.end()));
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), 2) << out;
        EXPECT_NE(out.find("the document is written in code page 866, and --encoding cp"), std::string::npos) << out;
        EXPECT_NE(out.find("use --encoding cp866 for the bytes as stored, or --encoding utf-8"), std::string::npos) << out;
    }
}

}  // namespace
}  // namespace selfshow
