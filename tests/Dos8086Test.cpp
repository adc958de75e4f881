// The DOS viewer uses only 8086 instructions: statically, every instruction
// of its code regions (tests/dos/check-8086.py); dynamically, every
// instruction it executes on test documents with keys that reach every
// subsystem, on an emulated PC that stops at the first one an 8086 lacks
// (tests/dos/trace-8086.py), with the screen it leaves compared to the
// model's. Small programs with a later instruction show that both checks
// find one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "backends/dos/ViewerLayout.h"
#include "backends/model/KeyScript.h"
#include "tests/OtherCodePageLine.h"
#include "tests/PayloadEdit.h"
#include "tests/TestFiles.h"
#include "tool/commands/Simulate.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/preview/ModelRun.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

namespace fs = std::filesystem;
using testing::CommandOutput;

// A check script of tests/dos run by the Python that has capstone and unicorn.
std::string Check(const char* script) {
    // Returns only the start of a shell command; callers append the arguments, beginning with a
    // space.
    return std::string(SELFSHOW_DOS_PYTHON) + " " + SELFSHOW_SOURCE_DIR + "/tests/dos/" + script;
}

struct DosFile {
    testing::ScratchFolder Folder;
    std::string Path;
    DosFile(const std::string& name, const std::string& source, uint16_t codePage = DefaultCodePage,
            bool brightBackgrounds = false)
        : Path(Folder.Path(name + ".EXE")) {
        LoadedDocument document;
        std::string error;
        BuildSettings settings;
        settings.BrightBackgrounds = brightBackgrounds;
        EXPECT_TRUE(FindCodePage(codePage, settings.Reading.Page));
        EXPECT_TRUE(ImageFromSource(testing::Bytes(source), settings, document, error)) << error;
        std::vector<uint8_t> file;
        EXPECT_TRUE(BuildDosExecutable(document, {}, file, error)) << error;
        testing::WriteBytes(Path, file);
    }
};

std::string Numbered(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + " of the numbered text, some words\n";
    return text;
}

// Shared by the static check and several trace cases. The two ~# labels give F1 and F2 somewhere
// to go, and the last line, 160 characters long, is wider than the screen, so the sideways keys
// have something to move over. It must stay defined above TraceCases, whose initialisers copy it.
const std::string Codes = "~4EA text in colour, ~1Cred~4E, a ~~ and a ~{ and a lone ~Z\n~#1Label one\n" + Numbered(30) +
                          "~#2Label two~/H{A title}~/F{Keys}\n" + Numbered(30) + "wide: " + std::string(150, '=') +
                          "|end\n";

// Taking a reference to an array of exactly two makes any other size a compile error. The bounds
// are written in hex without a prefix, so 100h and 107h give " --range 100-107".
std::string Range(const uint16_t (&region)[2]) {
    char text[32];
    std::snprintf(text, sizeof text, " --range %X-%X", region[0], region[1]);
    return text;
}

TEST(Dos8086, EveryInstructionOfTheViewersCodeIsAn8086One) {
    const DosFile file("static", Codes);
    // Starting at -1 keeps a status that was never set from passing as success.
    int status = -1;
    const std::string out = CommandOutput(
        Check("check-8086.py") + " " + file.Path + Range(DosViewerEntryCode) + Range(DosViewerCode) + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    // The exit status alone would not show that the check reached its verdict, so its closing
    // message is required too.
    EXPECT_NE(out.find("are 8086 instructions"), std::string::npos) << out;
}

TEST(Dos8086, EveryInstructionOfTheLargeLayoutsViewerIsAn8086One) {
    const testing::ScratchFolder folder;
    const std::string path = folder.Path("LARGE.EXE");
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildLargeDosExecutable(testing::Bytes("a line\r\n"), StoredSettings{}, 437, {}, file, error)) << error;
    testing::WriteBytes(path, file);
    int status = -1;
    const std::string out = CommandOutput(
        Check("check-8086.py") + " " + path + Range(DosLargeViewerEntryCode) + Range(DosLargeViewerCode) + " 2>&1",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("are 8086 instructions"), std::string::npos) << out;
}

// A program from 100h: mov ax, 1; then an instruction of a later processor; int 20h.
struct LaterInstruction {
    const char* Name;
    std::vector<uint8_t> Bytes;
    // Text the static check must print for this instruction; the trace is only asked for the
    // address.
    const char* Reason;
};
const LaterInstruction LaterInstructions[] = {
    {"PushImmediate", {0x6A, 0x05}, "push of an immediate (80186)"},
    {"ShiftByImmediate", {0xC1, 0xE0, 0x04}, "shl by an immediate count (80186)"},
    {"Movzx", {0x0F, 0xB6, 0xC3}, "two-byte opcode 0Fh"},
    {"OperandSizePrefix", {0x66, 0x40}, "operand-size prefix (80386)"},
    {"Pusha", {0x60}, "is no 8086 instruction"},
};

// The first instruction takes three bytes, so the later one always starts at 103h, the address
// both checks have to name. The folder belongs to the caller and has to outlive the use of the
// returned path.
std::string LaterProgram(const testing::ScratchFolder& folder, const LaterInstruction& later) {
    std::vector<uint8_t> program{0xB8, 0x01, 0x00};
    program.insert(program.end(), later.Bytes.begin(), later.Bytes.end());
    program.insert(program.end(), {0xCD, 0x20});
    const std::string path = folder.Path("LATER.COM");
    testing::WriteBytes(path, program);
    return path;
}

TEST(Dos8086, BothChecksFindAnInstructionOfALaterProcessor) {
    for (const LaterInstruction& later : LaterInstructions) {
        SCOPED_TRACE(later.Name);
        const testing::ScratchFolder folder;
        const std::string path = LaterProgram(folder, later);
        char range[32];
        // The end of the range is the address just past the program: 3 bytes before the later
        // instruction, its own length, and 2 bytes after it. For PushImmediate with 2 bytes that
        // is 107h.
        std::snprintf(range, sizeof range, " --range 100-%zX", 0x100 + 3 + later.Bytes.size() + 2);
        int status = -1;
        std::string out = CommandOutput(Check("check-8086.py") + " " + path + range + " 2>&1", status);
        EXPECT_NE(status, 0) << out;
        EXPECT_NE(out.find("0103h"), std::string::npos) << out;
        EXPECT_NE(out.find(later.Reason), std::string::npos) << out;
        out = CommandOutput(Check("trace-8086.py") + " " + path + " 2>&1", status);
        EXPECT_NE(status, 0) << out;
        // The emulated run has to stop at the instruction, not run past it to the regular end of
        // the program.
        EXPECT_NE(out.find("end fault"), std::string::npos) << out;
        EXPECT_NE(out.find("first instruction an 8086 does not have: 1000:0103"), std::string::npos) << out;
    }
}

struct TraceCase {
    const char* Name;
    std::string Source;
    const char* Keys;  // a key script of keys only, ending the viewer
    uint16_t CodePage = DefaultCodePage;
};

const TraceCase TraceCases[] = {
    {"PagingLabelsSideways", Codes, "PgDn PgDn Down Up End Home Right Right Left F1 F2 F2 Esc"},
    {"SearchAndFieldEditing", Numbered(80),
     "\"f\" \"line 5\" Left Left Ins \"x\" Del Backspace Right Right Right Home \"ine 1\" Enter \"c\" Esc"},
    {"GotoLineAndDirectVideo", Codes, "\"n42\" Enter \"s\" PgDn Down F2 End Left Home \"s\" Esc"},
    {"WriteOut", Numbered(30), "\"t\" \"OUT.TXT\" Enter Space Esc"},
    {"CommandAndPause", Numbered(30) + "~/X{echo hi}\n~/W" + Numbered(5), "PgDn Space Space Esc"},
    {"TimedScrolling", Numbered(60), "Ctrl-S Ins Del Space Space Esc"},
    {"DocumentCommands", "~/S~/Dgo\n" + Numbered(40) + "~/Q~/O~/N~/P~/R~/B~/Z~/T~/{line 3}\n", "Esc"},
    // The fields take the code page's letters, and search folds them: the fold table on the 8086.
    {"FoldIn866", Numbered(30) + "Это ПРИВЕТ мир\n" + Numbered(30), "\"f\" \"привет\" Enter \"c\" Esc", 866},
    {"FoldIn737", Numbered(30) + "ΟΔΟΣ και οδος\n" + Numbered(30), "\"f\" \"οδος\" Enter Esc", 737},
};

// Holds no state; it only hands the TraceCase to the test.
class Dos8086TraceTest : public ::testing::TestWithParam<TraceCase> {};

// Keys as the trace takes them: scan:char in hex.
std::string TraceKeys(const char* script, uint16_t codePage = DefaultCodePage) {
    std::vector<ScriptKey> keys;
    std::string error;
    CodePage page{};
    EXPECT_TRUE(FindCodePage(codePage, page));
    EXPECT_TRUE(ParseKeyScript(script, keys, error, page)) << error;
    std::string out;
    for (const ScriptKey& key : keys) {
        char pair[8];
        std::snprintf(pair, sizeof pair, "%02X:%02X ", key.Pressed.Scan, key.Pressed.Char);
        out += pair;
    }
    return out;
}

TEST_P(Dos8086TraceTest, ExecutesOnly8086InstructionsAndLeavesTheModelsScreen) {
    const TraceCase& c = GetParam();
    const DosFile file(c.Name, c.Source, c.CodePage);
    const std::string model = file.Folder.Path("model.json");
    int status = -1;
    CommandOutput(std::string(SELFSHOW_BINARY) + " simulate " + file.Path + " --keys '" + c.Keys + "' > " + model, status);
    ASSERT_EQ(status, 0);
    const std::string out =
        CommandOutput(Check("trace-8086.py") + " " + file.Path + " --keys '" + TraceKeys(c.Keys, c.CodePage) +
                          "' --model " + model + " --codepage " + std::to_string(c.CodePage) + " 2>&1",
                      status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end exit"), std::string::npos) << out;
    EXPECT_NE(out.find("every executed instruction is an 8086 instruction"), std::string::npos) << out;
    EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
}

// Every other reader refuses a file whose record names no known code page;
// the DOS viewer too: at once, with its message on the first row, and no
// document drawn.
TEST(Dos8086, AnUnknownCodePageEndsTheViewerWithItsMessage) {
    const DosFile file("UNKNOWN", Numbered(5));
    std::vector<uint8_t> bytes = testing::ReadBytes(file.Path);
    testing::SetLayoutCodePage(bytes, 1234);
    testing::WriteBytes(file.Path, bytes);
    const std::string message = "This file is damaged: the document's code page is none that this viewer knows";
    std::string rows = "\"" + message + std::string(80 - message.size(), ' ') + "\"";
    for (int row = 1; row < 25; ++row) rows += ", \"" + std::string(80, ' ') + "\"";
    std::string cells;
    for (int row = 0; row < 25; ++row) {
        cells += std::string(row ? ", " : "") + "\"";
        for (int column = 0; column < 80; ++column) cells += "07";
        cells += "\"";
    }
    const std::string model = file.Folder.Path("model.json");
    testing::WriteText(model, "{\"rows\": [" + rows + "], \"attrs\": [" + cells + "], \"cursor\": [1, 0]}");
    int status = -1;
    const std::string out = CommandOutput(Check("trace-8086.py") + " " + file.Path + " --model " + model + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end exit"), std::string::npos) << out;
    EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
    LoadedDocument loaded;
    std::string error;
    EXPECT_FALSE(ImageFromBytes(bytes, BuildSettings{}, loaded, error, "UNKNOWN.EXE"));
}

// Names each instance after its case instead of an index, so a failure shows which document and
// keys it came from.
INSTANTIATE_TEST_SUITE_P(Documents, Dos8086TraceTest, ::testing::ValuesIn(TraceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A document that asks for bright backgrounds has the PC's blinking off
// while it shows, on again while its command runs and at its end: by the
// BIOS on a VGA, by the mode-control register on a CGA and an MDA, the
// BIOS's copy of that register kept true. One that does not ask leaves the
// PC's blinking alone. The screen is the model's, which the core switches
// the same way.
struct BlinkingCase {
    const char* Name;
    bool Bright, Large;
    const char* Adapter;
    const char* Events;  // as the trace tells them
};
const BlinkingCase BlinkingCases[] = {
    {"BrightOnVga", true, false, "vga", "off on run:on off on end:on"},
    {"BrightOnCga", true, false, "cga", "off on run:on off on end:on"},
    {"BrightOnMda", true, false, "mda", "off on run:on off on end:on"},
    {"BrightLargeLayoutOnCga", true, true, "cga", "off on run:on off on end:on"},
    {"BlinkingLeftAlone", false, false, "vga", "run:on end:on"},
    {"BlinkingLeftAloneOnCga", false, false, "cga", "run:on end:on"},
};

class Dos8086BlinkingTest : public ::testing::TestWithParam<BlinkingCase> {};

TEST_P(Dos8086BlinkingTest, SwitchesAsTheDocumentAsksAndGivesItBack) {
    const BlinkingCase& c = GetParam();
    const std::string source = "~F1bright on white~1F, ~8Eyellow on bright black\n" + Numbered(30) + "~/X{echo hi}\n" + Numbered(5);
    const DosFile classic(c.Name, source, DefaultCodePage, c.Bright);
    std::string path = classic.Path;
    if (c.Large) {
        LoadedDocument loaded;
        std::string error;
        BuildSettings settings;
        settings.BrightBackgrounds = c.Bright;
        ASSERT_TRUE(ImageFromSource(testing::Bytes(source), settings, loaded, error)) << error;
        StoredSettings large = loaded.Settings;
        DefaultStatusLine(large.StatusLine, DocumentLayout::Large);
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildLargeDosExecutable(StoredText(loaded), large, 437, {}, file, error)) << error;
        path = classic.Folder.Path("LARGE.EXE");
        testing::WriteBytes(path, file);
    }
    const char* keys = "PgDn Space Esc";
    const std::string mode = std::string(c.Adapter) == "mda" ? "7" : "3";
    const std::string model = classic.Folder.Path("model.json");
    int status = -1;
    CommandOutput(std::string(SELFSHOW_BINARY) + " simulate " + path + " --mode " + mode + " --keys '" + keys + "' > " + model,
                  status);
    ASSERT_EQ(status, 0);
    const std::string out = CommandOutput(Check("trace-8086.py") + " " + path + " --keys '" + TraceKeys(keys) +
                                              "' --model " + model + " --adapter " + c.Adapter + " --blinking '" +
                                              c.Events + "' 2>&1",
                                          status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("every executed instruction is an 8086 instruction"), std::string::npos) << out;
    EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("blinking: ") + c.Events + ";"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Adapters, Dos8086BlinkingTest, ::testing::ValuesIn(BlinkingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Documents of many short lines, n of them: "line N".
std::string ShortLines(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

// Words in one case only, far apart, and the characters either side of the
// gap between the capitals and the small letters (@ [ ` {), which are no
// letters: a search finds each word typed in the other case, and never
// takes one of those characters for another.
std::string OneCaseWords() {
    std::string text;
    const std::pair<int, const char*> words[] = {{30, "AARDVARK"}, {40, "abaca"}, {50, "zzyzx"}, {60, "ZUZ"},
                                                 {70, "x@y"},      {80, "x`y"},   {90, "x[y"},   {100, "x{y"}};
    for (int line = 1, next = 0; line <= 110; ++line)
        text += next < 8 && words[next].first == line ? std::string(words[next++].second) + "\n" : "filler\n";
    return text;
}

// One document of more than 9,999 lines: they fit as lines of a letter each.
std::string TenThousandLines() {
    std::string text;
    for (int i = 1; i <= 10600; ++i) text += i % 1000 ? "x\n" : "k" + std::to_string(i) + "\n";
    return text;
}

struct WaitingCase {
    const char* Name;
    std::string Source;
    const char* Keys;    // the keys, with the viewer left waiting for the next
    const char* Status;  // what the status row must show, written out
};

const WaitingCase WaitingCases[] = {
    {"RowOfFourDigitsByGoto", ShortLines(1300), "\"n1178\" Enter", "Row=1178,Col=001"},
    {"RowOfFourDigitsAtTheEnd", ShortLines(1300), "End", "Row=1278,Col=001"},
    {"RowAndColumnAfterPagingAndSideways", ShortLines(1300), "PgDn PgDn Down Right Right", "Row=0048,Col=041"},
    {"RowPastNineThousandNineHundredNinetyNine", TenThousandLines(), "End", "Row=0578,Col=001"},
    {"SearchFoldsSmallToCapitalA", OneCaseWords(), "\"f\" \"aardvark\" Enter", "Row=0030"},
    {"SearchFoldsCapitalToSmallA", OneCaseWords(), "\"f\" \"ABACA\" Enter", "Row=0040"},
    {"SearchFoldsCapitalToSmallZ", OneCaseWords(), "\"f\" \"ZZYZX\" Enter", "Row=0050"},
    {"SearchFoldsSmallToCapitalZ", OneCaseWords(), "\"f\" \"zuz\" Enter", "Row=0060"},
    {"SearchTakesAtForNoGrave", OneCaseWords(), "\"f\" \"x@y\" Enter", "Row=0070"},
    {"SearchTakesGraveForNoAt", OneCaseWords(), "\"f\" \"x`y\" Enter", "Row=0080"},
    {"SearchTakesBracketForNoBrace", OneCaseWords(), "\"f\" \"x[y\" Enter", "Row=0090"},
    {"SearchTakesBraceForNoBracket", OneCaseWords(), "\"f\" \"x{y\" Enter", "Row=0100"},
};

class Dos8086WaitingTest : public ::testing::TestWithParam<WaitingCase> {};

// While the viewer waits for a key its status row is on the screen (the
// viewer's end blanks it): the trace stops there, and the screen must be
// the model's, Row and Col with every digit.
TEST_P(Dos8086WaitingTest, TheScreenWhileTheViewerWaitsIsTheModels) {
    const WaitingCase& c = GetParam();
    const DosFile file(c.Name, c.Source);
    const std::string model = file.Folder.Path("model.json");
    int status = -1;
    CommandOutput(std::string(SELFSHOW_BINARY) + " simulate " + file.Path + " --keys '" + c.Keys + "' > " + model, status);
    ASSERT_EQ(status, 0);
    const std::string modelText = CommandOutput(std::string(SELFSHOW_BINARY) + " simulate " + file.Path + " --keys '" +
                                                    c.Keys + "' --format text",
                                                status);
    EXPECT_NE(modelText.find(c.Status), std::string::npos) << modelText;
    const std::string out = CommandOutput(Check("trace-8086.py") + " " + file.Path + " --keys '" + TraceKeys(c.Keys) +
                                              "' --model " + model + " --waiting 2>&1",
                                          status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end idle"), std::string::npos) << out;
    EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Documents, Dos8086WaitingTest, ::testing::ValuesIn(WaitingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Documents of the large layout across its boundaries, each with keys that
// end waiting for the next one, so the Row figure and the prompts' fields
// are compared too.
struct LargeCase {
    const char* Name;
    std::string Source;
    std::vector<std::string> Scripts;
};

// Numbered lines up to about `bytes` bytes.
std::string NumberedBytes(size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "Line " + std::to_string(i) + " of the numbered text, some words\n";
    return text;
}

// A text whose stored bytes and line table are one byte more than the
// classic layout holds (59,544 bytes behind 1768h).
std::string JustPastTheSegment() {
    const std::string lines = Numbered(1000);
    const size_t stored = lines.size() + 1000 + 2 * 1002;  // CRs added, the table of 1,002 entries
    return lines + std::string(59'545 - stored - 2, '=') + "\n";
}

// `count` lines, most of them a dash, every thousandth its number.
std::string DashLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i % 1000 == 0 ? "L" + std::to_string(i) + "\n" : "-\n";
    return text;
}

// Lines up to a few hundred bytes before the 64 KB boundary of the stored
// text (LF stored as CR LF), then a line that runs across it with a word
// 20 bytes past it.
std::string LineAcrossTheSegment() {
    std::string text = NumberedBytes(60'000);
    const auto stored = [&] { return text.size() + std::count(text.begin(), text.end(), '\n'); };
    while (stored() < SegmentSize - 320) text += "filler\n";
    const size_t start = stored();
    return text + std::string(SegmentSize + 20 - start, '.') + "the needle past the boundary " +
           std::string(200, '.') + "\n" + Numbered(100);
}

// Timed scrolling back from line 65,541 (~/B on the page N shows) over
// line 65,537, whose index's low 16 bits are 0, on to the ~/Z of line
// 65,535, which ends it and sends the view home once the pass is over.
std::string ScrollingBackPast65536() {
    std::string text;
    for (int i = 0; i < 65'600; ++i) text += i == 65'534 ? "~/Z\n" : i == 65'540 ? "~/B\n" : "-\n";
    return text;
}

const LargeCase LargeCases[] = {
    {"TimedScrollingBackPast65536", ScrollingBackPast65536(), {"\"n\" \"65538\" Enter"}},
    {"JustPastTheSegment", JustPastTheSegment(), {"", "End", "\"n\" \"1000\" Enter", "\"f\" \"line 999 \" Enter"}},
    {"SixtyFourKilobytesOfLineTable", DashLines(16'500), {"End", "\"n\" \"16385\" Enter Up", "\"n\" \"163\""}},
    {"MoreThan65536Lines",
     DashLines(70'000),
     {"End", "End Home", "\"n\" \"32768\" Enter Down", "\"n\" \"65537\" Enter PgUp", "\"f\" \"l69000\" Enter",
      "\"n\" \"69999\" Enter \"c\""}},
    {"LineAcrossTheSegment", LineAcrossTheSegment(), {"\"f\" \"needle\" Enter", "\"f\" \"needle\" Enter Right Right PgDn"}},
    {"FourHundredKilobytes",
     NumberedBytes(400'000) + "~#3the label\n",
     {"PgDn PgDn Up", "End", "F3", "\"f\" \"line 9000 \" Enter \"c\"", "\"t\" \"OUT.TXT\" Enter Space"}},
};

TEST(Dos8086Large, DocumentsAcrossTheBoundariesShowTheModelsScreenAfterEveryScript) {
    for (const LargeCase& c : LargeCases) {
        const DosFile file(c.Name, c.Source);
        LoadedDocument built;
        std::string error;
        ASSERT_TRUE(LoadDocument(file.Path, BuildSettings{}, built, error)) << error;
        ASSERT_EQ(built.Doc.Layout, DocumentLayout::Large) << c.Name;
        for (const std::string& keys : c.Scripts) {
            SCOPED_TRACE(std::string(c.Name) + ": " + keys);
            const std::string model = file.Folder.Path("model.json");
            int status = -1;
            CommandOutput(std::string(SELFSHOW_BINARY) + " simulate " + file.Path + " --keys '" + keys + "' > " + model,
                          status);
            ASSERT_EQ(status, 0);
            const std::string out = CommandOutput(Check("trace-8086.py") + " " + file.Path + " --waiting --keys '" +
                                                      TraceKeys(keys.c_str()) + "' --model " + model + " 2>&1",
                                                  status);
            EXPECT_EQ(status, 0) << out;
            EXPECT_NE(out.find("every executed instruction is an 8086 instruction"), std::string::npos) << out;
            EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
        }
    }
}

// A PC with less free memory than the document needs: the viewer says both
// figures and ends.
TEST(Dos8086Large, APcWithTooLittleMemoryIsToldWhatTheDocumentNeeds) {
    const DosFile file("short", NumberedBytes(400'000));
    int status = -1;
    const std::string out =
        CommandOutput(Check("trace-8086.py") + " " + file.Path + " --memory 256 --show 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end exit"), std::string::npos) << out;
    // 256 KB less the 64 KB in front of the program; the document's figure as build gives it.
    std::vector<uint8_t> bytes = testing::ReadBytes(file.Path);
    const std::string needed = std::to_string((DosFreeMemoryNeeded(bytes) + 1023) / 1024);
    EXPECT_NE(out.find("Not enough memory for this document: it needs " + needed + " KB of free memory, and this PC"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("has 192 KB free."), std::string::npos) << out;
}

// A file cut short behind its viewer (a copy that stopped early): the viewer
// says so and ends, drawing nothing from the half-read document.
TEST(Dos8086Large, AFileCutShortIsToldAndNotShown) {
    const DosFile file("cut", NumberedBytes(100'000));
    std::vector<uint8_t> bytes = testing::ReadBytes(file.Path);
    bytes.resize(bytes.size() - 100);
    testing::WriteBytes(file.Path, bytes);
    int status = -1;
    const std::string out = CommandOutput(Check("trace-8086.py") + " " + file.Path + " --show 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end exit"), std::string::npos) << out;
    EXPECT_NE(out.find("This document cannot be read from its file."), std::string::npos) << out;
    EXPECT_EQ(out.find("numbered text"), std::string::npos) << out;
}

// The large layout's viewer on a small document: the same page as the
// classic viewer's, drawn from a document read from the file into memory
// of its own.
TEST(Dos8086Large, ExecutesOnly8086InstructionsAndShowsTheClassicPage) {
    for (const TraceCase& c : TraceCases) {
        SCOPED_TRACE(c.Name);
        const DosFile classic(c.Name, c.Source, c.CodePage);
        LoadedDocument document;
        std::string error;
        BuildSettings settings;
        ASSERT_TRUE(FindCodePage(c.CodePage, settings.Reading.Page));
        ASSERT_TRUE(ImageFromSource(testing::Bytes(c.Source), settings, document, error)) << error;
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildLargeDosExecutable(StoredText(document), document.Settings, c.CodePage, {}, file, error))
            << error;
        const std::string path = classic.Folder.Path("LARGE.EXE");
        testing::WriteBytes(path, file);
        const std::string model = classic.Folder.Path("model.json");
        int status = -1;
        CommandOutput(std::string(SELFSHOW_BINARY) + " simulate " + classic.Path + " --keys '" + c.Keys + "' > " + model,
                      status);
        ASSERT_EQ(status, 0);
        const std::string out =
            CommandOutput(Check("trace-8086.py") + " " + path + " --keys '" + TraceKeys(c.Keys, c.CodePage) +
                              "' --model " + model + " --codepage " + std::to_string(c.CodePage) + " 2>&1",
                          status);
        EXPECT_NE(out.find("end exit"), std::string::npos) << out;
        EXPECT_NE(out.find("every executed instruction is an 8086 instruction"), std::string::npos) << out;
        EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
    }
}

// At its end the viewer asks DOS (3.30 on) for the PC's active code page and,
// when it is not the document's, says on the last text row which to load: a
// PC of the document's code page, an older DOS (whose DOS here stops the
// run if it is asked) and a failing call leave the model's screen.
struct ExitCase {
    const char* Name;
    std::string Source;
    uint16_t CodePage;       // the document's
    const char* PcCodePage;  // as the trace's DOS reports it: a number, or none for a failing call
    const char* DosVersion;
    const char* Keys;
    uint16_t Told;  // the PC's code page the line names; 0 for no line
};

const std::string Cyrillic = "Это ПРИВЕТ мир\n" + Numbered(40);

const ExitCase ExitCases[] = {
    {"SameCodePage", Cyrillic, 866, "866", "5.00", "Esc", 0},
    {"OtherCodePage", Cyrillic, 866, "437", "5.00", "PgDn Esc", 437},
    {"CodePage437OnAPcOf850EndsAsBefore", Numbered(30), 437, "850", "5.00", "Esc", 0},
    {"DirectVideoLeavesTheCursorElsewhere", Cyrillic, 866, "437", "5.00", "\"s\" PgDn Esc", 437},
    {"Dos330", Cyrillic, 866, "737", "3.30", "Esc", 737},
    {"DosBefore330", Cyrillic, 866, "437", "3.20", "Esc", 0},
    {"CallFails", Cyrillic, 866, "none", "5.00", "Esc", 0},
    {"LargeLayout", NumberedBytes(70'000) + "Это\n", 866, "437", "5.00", "End Esc", 437},
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.Name; }

class Dos8086ExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(Dos8086ExitTest, APcOfAnotherCodePageIsToldWhichToLoad) {
    const ExitCase& c = GetParam();
    const DosFile file(c.Name, c.Source, c.CodePage);
    ModelPc pc;
    const auto viewer = std::make_unique<Viewer>();
    CodePage page{};
    std::string error;
    ModelRunOptions options;
    options.Keys = c.Keys;
    ASSERT_TRUE(RunOnModel(file.Path, BuildSettings{}, options, pc, *viewer, page, error)) << error;
    ASSERT_EQ(pc.End, RunEnd::Exit);
    if (c.Told) testing::EndOnAPcOfCodePage(pc, c.CodePage, c.Told);
    const std::string model = file.Folder.Path("model.json");
    testing::WriteText(model, SimulationJson(pc, *viewer, page));
    int status = -1;
    const std::string out = CommandOutput(Check("trace-8086.py") + " " + file.Path + " --keys '" +
                                              TraceKeys(c.Keys, c.CodePage) + "' --model " + model + " --codepage " +
                                              std::to_string(c.CodePage) + " --pc-codepage " + c.PcCodePage +
                                              " --dos-version " + c.DosVersion + " 2>&1",
                                          status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end exit"), std::string::npos) << out;
    EXPECT_NE(out.find("every executed instruction is an 8086 instruction"), std::string::npos) << out;
    EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Ends, Dos8086ExitTest, ::testing::ValuesIn(ExitCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace selfshow
