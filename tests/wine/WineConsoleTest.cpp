// The Windows viewer under wine: a helper program on a pseudo-terminal
// (80 x 25 unless a case says otherwise) starts the built file on its
// console, types the keys as console key events and reads the cells and the
// console's title back after the viewer ends; every cell the console shows,
// every cell the pseudo-terminal shows and the cursor must equal the
// model's for the same document and keys, and the console's title must be
// the helper's own again (tests/wine/WineRun.h).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "backends/screen/DisplaySize.h"
#include "platform/CodePage.h"
#include "tests/CodePageSamples.h"
#include "tests/SignedFile.h"
#include "tests/TerminalPty.h"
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

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string Long = testing::NumberedLines(80);
const std::string Codes =
    "~4EA text in colour, ~1Cred on blue~4E and back, caf\xC3\xA9 \xE2\x96\x91\xE2\x96\x93\n~#1Label one is here\n" +
    testing::NumberedLines(40) + "~#2Label two\n~/H{A title from the document}more text\n" + testing::NumberedLines(30) + "wide: " +
    std::string(150, '=') + "|end\n";
const std::string Command =
    testing::NumberedLines(30) + "~/X{echo made by the viewer>MADE.TXT}\n" + testing::NumberedLines(10);

struct WineCase {
    const char* Name;
    const std::string* Source;
    const char* Keys;  // ending with Esc
    const char* Title;
    const char* Status = nullptr;
};

const WineCase WineCases[] = {
    {"PageAndLines", &Long, "PgDn PgDn Down Down Up PgUp End Home Esc", nullptr},
    {"SidewaysAndEnd", &Codes, "End Right Right Left Esc", "Sideways"},
    {"Labels", &Codes, "F2 F1 F2 Esc", "Labels"},
    {"Search", &Long, "\"f\" \"line 5\" Enter \"c\" Esc", nullptr},
    {"SearchFindsCp437Text", &Codes, "\"f\" \"caf\" Enter Esc", nullptr},
    {"GotoLine", &Long, "\"n42\" Enter Backspace Esc", nullptr},
    {"DirectVideo", &Codes, "\"s\" PgDn Down F2 End Left Home Esc", "Direct"},
    {"CtrlAndAlt", &Long, "Ctrl-N \"7\" Enter Alt-F \"line 3\" Enter Ctrl-F2 Alt-F1 Shift-F2 Ctrl-[ Alt-Z Esc", nullptr},
    {"KeypadAndEditing", &Long, "\"n\" KP4 KP2 Left Del Ins \"1\" Home End Enter Esc", nullptr},
    {"WriteText", &Codes, "\"t\" \"OUT.TXT\" Enter Esc", "Writing"},
    {"RunsACommand", &Command, "PgDn Space Esc", "Command"},
    {"Empty", nullptr, "PgDn Esc", "Empty"},
    // Timed scrolling back at the shortest period runs into the top and stops
    // there, however the real clock paces it; Esc comes well after.
    {"TimedScrollToTheTop", &Long, "PgDn \"u\" Ins Ins Ins +80 Esc", nullptr},
};

// The file kinds: the viewer alone for x86-64 and for i686 (which 32-bit
// Windows runs too), signed, and behind the DOS file, with the i686 viewer as
// --target dos+windows writes it and with the x86-64 one.
enum class Kind : uint8_t { Windows, WindowsI686, SignedWindows, DosWindows, DosWindowsX86_64 };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Windows: return "Windows";
    case Kind::WindowsI686: return "WindowsI686";
    case Kind::SignedWindows: return "SignedWindows";
    case Kind::DosWindows: return "DosWindows";
    case Kind::DosWindowsX86_64: return "DosWindowsX86_64";
    }
    return "?";
}

WindowsCpu CpuOf(Kind kind) {
    return kind == Kind::WindowsI686 || kind == Kind::DosWindows ? WindowsCpu::I686 : WindowsCpu::X86_64;
}

void PrintTo(const WineCase& c, std::ostream* out) { *out << c.Name; }
void PrintTo(Kind kind, std::ostream* out) { *out << KindName(kind); }

// Writes VIEW.EXE for the case, of the kind given.
LoadedDocument BuildView(const fs::path& dir, const WineCase& c, Kind kind, BuildSettings& settings) {
    std::string error;
    if (c.Title) {
        EXPECT_TRUE(ParseTitle(c.Title, settings, error)) << error;
    }
    if (c.Status) {
        EXPECT_TRUE(ParseStatus(c.Status, settings, error)) << error;
    }
    LoadedDocument document;
    const std::string source = c.Source ? *c.Source : "";
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), settings, document, error))
        << error;
    std::vector<uint8_t> file, dos;
    if (kind != Kind::DosWindows && kind != Kind::DosWindowsX86_64) {
        EXPECT_TRUE(BuildWindowsExecutable(document, CpuOf(kind), file, error)) << error;
        if (kind == Kind::SignedWindows) file = testing::Signed(file);
    } else {
        EXPECT_TRUE(BuildDosExecutable(document, {}, dos, error)) << error;
        EXPECT_TRUE(BuildDosWindowsExecutable(dos, CpuOf(kind), file, error)) << error;
    }
    WriteBytes(dir / "VIEW.EXE", file);
    return document;
}

class WineScreenTest : public ::testing::TestWithParam<std::tuple<WineCase, Kind>> {};

TEST_P(WineScreenTest, CellsEqualTheModel) {
    const auto& [c, kind] = GetParam();
    if (CpuOf(kind) == WindowsCpu::I686) {
        ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386, which "
                                          "scripts/install-deps test installs): the i686 viewer cannot run";
    }
    CaseFolder folder(std::string(c.Name) + "-" + KindName(kind));
    BuildSettings settings;
    const LoadedDocument document = BuildView(folder.Dir, c, kind, settings);
    testing::RunOptions options;
    options.Settings = settings;
    const auto model = testing::Simulate(c.Source ? *c.Source : "", c.Keys, options);
    ASSERT_EQ(model->End, RunEnd::Exit) << "the key script must end the viewer";
    const WineScreen wine = RunUnderWine(folder.Dir, model->Pc.Keys);
    ExpectSameScreen(wine, model->Pc);
    std::printf("wine case %s: %.2f s\n", c.Name, wine.Seconds);

    // What the viewer did to the world: the file the T key wrote, the command's output.
    for (const ModelFile& written : model->Pc.Files)
        EXPECT_EQ(ReadBytes(folder.Dir / written.Name), written.Bytes) << written.Name;
    if (!model->Pc.Runs.empty()) {
        // Under load wine may not yet have the command's file in place when
        // the console's last screen is read: wait for the file, bounded.
        std::vector<uint8_t> made = ReadBytes(folder.Dir / "MADE.TXT");
        for (int tries = 0; tries < 100 && made.size() < 18; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            made = ReadBytes(folder.Dir / "MADE.TXT");
        }
        EXPECT_EQ(std::string(made.begin(), made.end()).substr(0, 18), "made by the viewer");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, WineScreenTest,
                         ::testing::Combine(::testing::ValuesIn(WineCases),
                                            ::testing::Values(Kind::Windows, Kind::WindowsI686, Kind::DosWindows)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + KindName(std::get<1>(info.param));
                         });

// A signature appended by a signing tool moves the end of the file; the
// viewer finds its document in front of the certificate table.
INSTANTIATE_TEST_SUITE_P(Signed, WineScreenTest,
                         ::testing::Combine(::testing::Values(WineCases[2], WineCases[3]),
                                            ::testing::Values(Kind::SignedWindows)),
                         [](const auto& info) { return std::string(std::get<0>(info.param).Name); });

// The x86-64 viewer behind the DOS file, as --cpu x86-64 writes it.
INSTANTIATE_TEST_SUITE_P(DosWindowsX86_64, WineScreenTest,
                         ::testing::Combine(::testing::Values(WineCases[0], WineCases[10]),
                                            ::testing::Values(Kind::DosWindowsX86_64)),
                         [](const auto& info) { return std::string(std::get<0>(info.param).Name); });

// Each code page's sample (tests/codepage-samples.txt) built in its code
// page: the console's rows under the title bar read the sample's Unicode
// text, and every cell is the model's in that code page.
class WineCodePageTest : public ::testing::TestWithParam<std::tuple<testing::CodePageSample, Kind>> {};

// A console row as UTF-8, without its trailing blanks.
std::string ConsoleRow(const WineScreen& wine, int row) {
    std::string text;
    for (int column = 0; column < ScreenColumns; ++column) {
        char utf8[4];
        const unsigned ch = wine.Chars[size_t(row) * ScreenColumns + column];
        text.append(utf8, size_t(EncodeUtf8(static_cast<char16_t>(ch), utf8)));
    }
    return testing::WithoutTrailingBlanks(text);
}

TEST_P(WineCodePageTest, TheConsoleShowsTheCodePageTheFileWasBuiltIn) {
    const auto& [sample, kind] = GetParam();
    if (CpuOf(kind) == WindowsCpu::I686) {
        ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386)";
    }
    CaseFolder folder("cp" + std::to_string(sample.Number) + "-" + KindName(kind));
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(TakeDocumentOption("--codepage", std::to_string(sample.Number), settings, error)) << error;
    const std::string source = sample.Document();
    const WineCase c{"CodePage", &source, "Esc", nullptr};
    BuildView(folder.Dir, c, kind, settings);
    testing::RunOptions options;
    options.Settings = settings;
    const auto model = testing::Simulate(source, c.Keys, options);
    const WineScreen wine = RunUnderWine(folder.Dir, model->Pc.Keys);
    ASSERT_TRUE(wine.Read) << "no screen from the console helper";
    EXPECT_EQ(ConsoleRow(wine, 1), sample.Text);
    EXPECT_EQ(ConsoleRow(wine, 2), sample.BoxLine);
    ExpectSameScreen(wine, model->Pc, sample.Page());
}

INSTANTIATE_TEST_SUITE_P(EveryCodePage, WineCodePageTest,
                         ::testing::Combine(::testing::ValuesIn(testing::CodePageSamples()),
                                            ::testing::Values(Kind::Windows, Kind::WindowsI686, Kind::DosWindows)),
                         [](const auto& info) {
                             return "cp" + std::to_string(std::get<0>(info.param).Number) +
                                    KindName(std::get<1>(info.param));
                         });

// A console window smaller than 80 x 25 on a console that can show a larger
// one (here a window of 60 x 20 on a terminal of 100 x 30) is made 80 x 25,
// and the document shows as on a larger one.
// A document that asks for bright backgrounds: the console has no blinking
// and shows bit 7 as the bright background for every document, so its cells
// are the model's as ever, and a file for DOS and Windows, whose DOS image and
// payload both carry the setting, is one document to the Windows viewer.
const std::string BrightColours = "~F1white behind blue~1F, ~8Edark grey behind yellow\n" + Command;

TEST(WineViewer, ABrightDocumentShowsTheModelsCells) {
    const WineCase c{"BrightBackgrounds", &BrightColours, "PgDn Space Esc", "Bright"};
    for (const Kind kind : {Kind::Windows, Kind::DosWindowsX86_64}) {
        SCOPED_TRACE(KindName(kind));
        CaseFolder folder(std::string(c.Name) + "-" + KindName(kind));
        BuildSettings settings;
        settings.BrightBackgrounds = true;
        BuildView(folder.Dir, c, kind, settings);
        LoadedDocument read;
        std::string error;
        ASSERT_TRUE(LoadDocument((folder.Dir / "VIEW.EXE").string(), BuildSettings{}, read, error)) << error;
        EXPECT_TRUE(read.Settings.BrightBackgrounds());
        testing::RunOptions options;
        options.Settings = settings;
        const auto model = testing::Simulate(BrightColours, c.Keys, options);
        ASSERT_EQ(model->End, RunEnd::Exit);
        ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys), model->Pc);
    }
}

TEST(WineViewer, ASmallConsoleIsMadeEightyByTwentyFive) {
    CaseFolder folder("small");
    BuildSettings settings;
    BuildView(folder.Dir, WineCases[0], Kind::Windows, settings);
    const auto model = testing::Simulate(*WineCases[0].Source, WineCases[0].Keys);
    WineRun run;
    run.Rows = 30;
    run.Columns = 100;
    run.Window = "60x20";
    ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys, run), model->Pc);
}

// A title bar of the build's, another the document sets further on, two
// labels and a key summary in the status line.
const std::string Titled = "~#1Label one\n" + testing::NumberedLines(40) +
                           "~#2Label two\n~/H{  The document's own title  }" + testing::NumberedLines(40);
constexpr const char* TitledStatus = "PgDn PgUp End F1 F2 Esc";

// A console of 80 x 24 that cannot be made 80 x 25 (wine's console on a
// terminal of 24 rows is as large as the terminal) shows rows 1 to 24 of the
// PC's screen, and the title row in the console's title.
const WineCase TwentyFourRowCases[] = {
    {"PgDn", &Titled, "PgDn Esc", "Twenty-four rows", TitledStatus},
    {"End", &Titled, "End Esc", "Twenty-four rows", TitledStatus},
    {"Search", &Titled, "\"f\" \"line 30\" Enter Esc", "Twenty-four rows", TitledStatus},
    {"LabelJump", &Titled, "F2 Esc", "Twenty-four rows", TitledStatus},
    {"StatusLineAfterAKey", &Titled, "Down Down Esc", "Twenty-four rows", TitledStatus},
    {"PromptInTheStatusLine", &Titled, "\"n\" \"12\" Esc Esc", "Twenty-four rows", TitledStatus},
};

class WineTwentyFourRowsTest : public ::testing::TestWithParam<std::tuple<WineCase, Kind>> {};

TEST_P(WineTwentyFourRowsTest, RowsOneToTwentyFourAndTheTitleRowInTheConsoleTitle) {
    const auto& [c, kind] = GetParam();
    if (CpuOf(kind) == WindowsCpu::I686) {
        ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386)";
    }
    CaseFolder folder(std::string("rows24-") + c.Name + "-" + KindName(kind));
    BuildSettings settings;
    BuildView(folder.Dir, c, kind, settings);
    testing::RunOptions options;
    options.Settings = settings;
    const auto model = testing::Simulate(*c.Source, c.Keys, options);
    ASSERT_EQ(model->End, RunEnd::Exit) << "the key script must end the viewer";
    WineRun run;
    run.Rows = FewestRows;
    ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys, run), model->Pc, Cp437, FirstShownRow(true));
}

INSTANTIATE_TEST_SUITE_P(TwentyFourRows, WineTwentyFourRowsTest,
                         ::testing::Combine(::testing::ValuesIn(TwentyFourRowCases),
                                            ::testing::Values(Kind::Windows, Kind::WindowsI686)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) + KindName(std::get<1>(info.param));
                         });

// A window of 80 x 23 grows to the largest window the console has: 80 x 24
// (a terminal of 24 rows) shows rows 1 to 24; exactly 80 x 25, the boundary,
// the whole screen with its title row, not 80 x 24.
void ExpectSmallerWindowGrown(const char* folderName, int largestRows, bool titleRowLeftOut) {
    const WineCase& c = TwentyFourRowCases[0];
    CaseFolder folder(folderName);
    BuildSettings settings;
    BuildView(folder.Dir, c, Kind::Windows, settings);
    testing::RunOptions options;
    options.Settings = settings;
    const auto model = testing::Simulate(*c.Source, c.Keys, options);
    WineRun run;
    run.Rows = largestRows;
    run.Window = "80x23";
    ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys, run), model->Pc, Cp437, FirstShownRow(titleRowLeftOut));
}

TEST(WineViewer, ASmallerWindowIsMadeTwentyFourRowsWhereThatIsTheMost) {
    ExpectSmallerWindowGrown("grow24", FewestRows, true);
}

TEST(WineViewer, ASmallerWindowIsMadeTwentyFiveRowsWhereThatIsExactlyTheMost) {
    ExpectSmallerWindowGrown("grow25", ScreenRows, false);
}

// A Ctrl-C event (GenerateConsoleCtrlEvent; wine sends no Ctrl-Break, whose
// handling is the same) ends the viewer as the system does, with the
// console's title given back.
TEST(WineViewer, ACtrlEventGivesTheConsoleTitleBack) {
    ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386)";
    for (const Kind kind : {Kind::Windows, Kind::WindowsI686}) {
        SCOPED_TRACE(KindName(kind));
        CaseFolder folder(std::string("break-") + KindName(kind));
        BuildSettings settings;
        BuildView(folder.Dir, TwentyFourRowCases[0], kind, settings);
        testing::RunOptions options;
        options.Settings = settings;
        const auto model = testing::Simulate(Titled, "PgDn", options);
        WineRun run;
        run.Rows = FewestRows;
        run.Then = "CTRL-C";
        const WineScreen wine = RunUnderWine(folder.Dir, model->Pc.Keys, run);
        ASSERT_TRUE(wine.Read) << "the viewer ended";  // with the status wine's own handling gives (0)
        EXPECT_EQ(wine.Title, HelperTitle);
        ASSERT_GE(wine.PtyTitles.size(), 3u);
        EXPECT_EQ(wine.PtyTitles.back(), HelperTitle);
        EXPECT_EQ(wine.PtyTitles[wine.PtyTitles.size() - 2], testing::ModelTitle(model->Pc));
    }
}

// Fewer than 24 rows or 80 columns on a console that shows no more: what it
// needs, until Esc leaves (exit status 1); the console's title untouched.
TEST(WineViewer, TooSmallSaysWhatItNeedsAndEscLeaves) {
    ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386)";
    const std::string message[] = {"This document needs a console of at least 80 x 24.",
                                   "Make it larger to go on, or press Esc to leave."};
    struct Size {
        int Rows, Columns;
        Kind Of;
    };
    const Size sizes[] = {{23, 80, Kind::Windows}, {24, 79, Kind::WindowsI686}, {20, 60, Kind::Windows}};
    for (const Size size : sizes) {
        const std::string name = std::to_string(size.Columns) + "x" + std::to_string(size.Rows);
        SCOPED_TRACE(name + " " + KindName(size.Of));
        CaseFolder folder("small-" + name);
        BuildSettings settings;
        BuildView(folder.Dir, TwentyFourRowCases[0], size.Of, settings);
        std::vector<ScriptKey> keys;
        std::string error;
        ASSERT_TRUE(ParseKeyScript("PgDn Esc", keys, error)) << error;
        WineRun run;
        run.Rows = size.Rows;
        run.Columns = size.Columns;
        const WineScreen wine = RunUnderWine(folder.Dir, keys, run);
        ASSERT_TRUE(wine.Read);
        EXPECT_EQ(wine.ExitCode, unsigned(TooSmallStatus));
        EXPECT_EQ(wine.Rows, size.Rows) << "the window left as it is";
        for (int row = 0; row < 2; ++row) {
            std::string console, pty;
            for (int column = 0; column < size.Columns; ++column) {
                console += char(wine.Chars[size_t(row) * ScreenColumns + column]);
                pty += wine.PtyGlyphs[size_t(row) * ScreenColumns + column];
            }
            EXPECT_EQ(testing::WithoutTrailingBlanks(console), message[row]) << "console row " << row;
            EXPECT_EQ(testing::WithoutTrailingBlanks(pty), message[row]) << "terminal row " << row;
        }
        EXPECT_EQ(wine.Title, HelperTitle);
        EXPECT_EQ(wine.PtyTitles, std::vector<std::string>{HelperTitle});
    }
}


// The payload reader and the console check of both viewers.
TEST(WineViewer, ADamagedFileSaysSoAndShowsNothing) {
    ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386)";
    for (const Kind kind : {Kind::Windows, Kind::WindowsI686}) {
        SCOPED_TRACE(KindName(kind));
        CaseFolder folder("damaged");
        BuildSettings settings;
        BuildView(folder.Dir, WineCases[0], kind, settings);
        std::vector<uint8_t> file = ReadBytes(folder.Dir / "VIEW.EXE");
        file[file.size() - 100] ^= 0x20;  // a byte of the text
        WriteBytes(folder.Dir / "VIEW.EXE", file);
        std::string err;
        EXPECT_EQ(RunWithoutConsole(folder.Dir, "VIEW.EXE", err), 1);
        EXPECT_NE(err.find("this file is damaged: the document's checksum does not match its bytes"),
                  std::string::npos)
            << err;
    }
}

// A document grafted into a signed file's certificate table: the viewer
// refuses the file, says why, and runs none of the graft's commands.
void ExpectGraftRefusedByViewer(const fs::path& dir, const std::vector<uint8_t>& grafted) {
    WriteBytes(dir / "GRAFT.EXE", grafted);
    std::string err;
    EXPECT_EQ(RunWithoutConsole(dir, "GRAFT.EXE", err), 1);
    EXPECT_NE(err.find("this file is not shown: a document lies in or behind its signature's certificate table"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(dir / "GRAFTED.TXT"));
}

// The Windows file of another document, whose command would leave
// GRAFTED.TXT behind: what the graft tests put where it must not be shown.
void BuildGraftedDocument(std::vector<uint8_t>& file) {
    const std::string other = testing::NumberedLines(30) + "Grafted ~/X{echo run by the graft>GRAFTED.TXT}\n";
    LoadedDocument document;
    std::string error;
    ASSERT_TRUE(ImageFromSource(std::vector<uint8_t>(other.begin(), other.end()), BuildSettings{}, document, error));
    ASSERT_TRUE(BuildWindowsExecutable(document, WindowsCpu::X86_64, file, error)) << error;
}

// A file signed by osslsigncode with a certificate of the test's own shows its
// document; another document grafted into its certificate table leaves the
// signature good, and the viewer refuses that file, saying why.
TEST(WineViewer, ADocumentGraftedIntoTheSignatureIsRefused) {
    const WineCase& c = WineCases[3];
    std::vector<uint8_t> otherFile;
    ASSERT_NO_FATAL_FAILURE(BuildGraftedDocument(otherFile));
    std::string error;
    for (const Kind kind : {Kind::Windows, Kind::DosWindows}) {
        SCOPED_TRACE(KindName(kind));
        CaseFolder folder(std::string("graft-") + KindName(kind));
        const testing::TestSigner signer(folder.Dir.string());
        ASSERT_EQ(signer.Error(), "");
        BuildSettings settings;
        BuildView(folder.Dir, c, kind, settings);
        std::vector<uint8_t> signedFile;
        ASSERT_TRUE(signer.Sign(ReadBytes(folder.Dir / "VIEW.EXE"), signedFile, error)) << error;
        WriteBytes(folder.Dir / "VIEW.EXE", signedFile);
        const auto model = testing::Simulate(*c.Source, c.Keys);
        ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys), model->Pc);

        const std::vector<uint8_t> grafted =
            testing::GraftIntoCertificateTable(signedFile, testing::AppendedPayload(otherFile));
        std::string report;
        EXPECT_TRUE(signer.Verifies(grafted, report)) << report;
        ExpectGraftRefusedByViewer(folder.Dir, grafted);
    }
}

// The PE headers are read as long as the COFF header says: with an optional
// header longer than usual (which the loader takes), a signed file is still
// a signed one to the viewer as to the tool, shown as it is, and a document
// grafted into its certificate table is refused by both.
TEST(WineViewer, ALongerOptionalHeaderHidesNoSignature) {
    const WineCase& c = WineCases[3];
    std::vector<uint8_t> otherFile;
    ASSERT_NO_FATAL_FAILURE(BuildGraftedDocument(otherFile));
    std::string error;
    CaseFolder folder("longer-optional-header");
    BuildSettings settings;
    BuildView(folder.Dir, c, Kind::Windows, settings);
    const std::vector<uint8_t> longer = testing::WithLongerOptionalHeader(ReadBytes(folder.Dir / "VIEW.EXE"), 320);
    ASSERT_FALSE(longer.empty()) << "no room in the headers for a longer optional header";
    const std::vector<uint8_t> signedFile = testing::Signed(longer);
    WriteBytes(folder.Dir / "VIEW.EXE", signedFile);
    LoadedDocument read;
    EXPECT_TRUE(ImageFromBytes(signedFile, BuildSettings{}, read, error, "")) << error;
    const auto model = testing::Simulate(*c.Source, c.Keys);
    ExpectSameScreen(RunUnderWine(folder.Dir, model->Pc.Keys), model->Pc);

    const std::vector<uint8_t> grafted = testing::GraftIntoCertificateTable(signedFile, testing::AppendedPayload(otherFile));
    EXPECT_FALSE(ImageFromBytes(grafted, BuildSettings{}, read, error, ""));
    EXPECT_NE(error.find("a document lies in or behind its signature's certificate table"), std::string::npos) << error;
    ExpectGraftRefusedByViewer(folder.Dir, grafted);
}

// DOS shows the DOS image's document, so the Windows viewer refuses a payload
// behind it that holds another: one file, one document.
TEST(WineViewer, ADosWindowsFileWithTwoDocumentsIsRefused) {
    std::vector<uint8_t> otherFile;
    ASSERT_NO_FATAL_FAILURE(BuildGraftedDocument(otherFile));
    CaseFolder folder("two-documents");
    BuildSettings settings;
    BuildView(folder.Dir, WineCases[3], Kind::DosWindowsX86_64, settings);
    std::vector<uint8_t> two = ReadBytes(folder.Dir / "VIEW.EXE");
    const std::vector<uint8_t> payload = testing::AppendedPayload(otherFile);
    two.insert(two.end(), payload.begin(), payload.end());
    WriteBytes(folder.Dir / "TWO.EXE", two);
    std::string err;
    EXPECT_EQ(RunWithoutConsole(folder.Dir, "TWO.EXE", err), 1);
    EXPECT_NE(err.find("this file is not shown: its DOS image and the document behind its Windows viewer differ"),
              std::string::npos)
        << err;
    EXPECT_FALSE(fs::exists(folder.Dir / "GRAFTED.TXT"));
}

// More zero bytes in front of the certificate table than signing pads with:
// the viewer says what is wrong, as the tool does.
TEST(WineViewer, MoreZeroBytesThanSigningPadsWithAreTold) {
    CaseFolder folder("padded");
    BuildSettings settings;
    BuildView(folder.Dir, WineCases[0], Kind::Windows, settings);
    std::vector<uint8_t> file = ReadBytes(folder.Dir / "VIEW.EXE");
    file.insert(file.end(), 8, 0);
    WriteBytes(folder.Dir / "PADDED.EXE", testing::Signed(file));
    std::string err;
    EXPECT_EQ(RunWithoutConsole(folder.Dir, "PADDED.EXE", err), 1);
    EXPECT_NE(err.find("this file is not shown: more zero bytes lie between its document and its signature's "
                       "certificate table than the 7 that signing pads with"),
              std::string::npos)
        << err;
}

// T never writes over the viewer's own file, by its name or another one for it.
TEST(WineViewer, TheTKeyNeverWritesOverItsOwnFile) {
    CaseFolder folder("own-file");
    BuildSettings settings;
    BuildView(folder.Dir, WineCases[0], Kind::Windows, settings);
    const std::vector<uint8_t> before = ReadBytes(folder.Dir / "VIEW.EXE");
    std::vector<ScriptKey> keys;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("\"t\" \"view.exe\" Enter Space Esc", keys, error)) << error;
    const WineScreen wine = RunUnderWine(folder.Dir, keys);
    EXPECT_TRUE(wine.Read);
    EXPECT_EQ(ReadBytes(folder.Dir / "VIEW.EXE"), before);
}

TEST(WineViewer, WithoutAConsoleItSaysWhatItNeeds) {
    ASSERT_TRUE(Wine32Installed()) << "wine32 is not installed (Debian package wine32:i386)";
    for (const Kind kind : {Kind::Windows, Kind::WindowsI686}) {
        SCOPED_TRACE(KindName(kind));
        CaseFolder folder("noconsole");
        BuildSettings settings;
        BuildView(folder.Dir, WineCases[0], kind, settings);
        std::string err;
        EXPECT_EQ(RunWithoutConsole(folder.Dir, "VIEW.EXE", err), 2);
        EXPECT_NE(err.find("standard input and output must be a console"), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace selfshow
