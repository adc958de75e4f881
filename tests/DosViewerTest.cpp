// The DOS executable in DOSBox: keys go into the BIOS keyboard buffer before
// the viewer starts (PUTKEYS.COM), or are typed through the keyboard driver
// (TYPEKEYS.COM), the screen is saved after it ends (DUMPSCR.COM), or while
// it waits for a key (WAITDUMP.COM, resident), and every cell must equal the
// model's for the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "backends/model/KeyScript.h"
#include "backends/model/ModelPc.h"
#include "tests/CodePageSamples.h"
#include "tests/OtherCodePageLine.h"
#include "tests/TestFiles.h"
#include "tool/files/DocumentInput.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/WindowsExecutable.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/TextReading.h"
#include "viewer/Viewer.h"

namespace selfshow {
namespace {

namespace fs = std::filesystem;

constexpr size_t MaxBufferedKeys = 15;  // the BIOS keyboard buffer
constexpr size_t ScreenBytes = 4000;

fs::path HelperDir() { return SELFSHOW_DOS_HELPER_DIR; }

std::string Hex4(Key key) {
    char out[8];
    std::snprintf(out, sizeof out, "%02X%02X", key.Scan, key.Char);
    return out;
}

using testing::ReadBytes;
using testing::WriteBytes;

// A fresh folder for one DOSBox run, holding the document and the helpers.
struct DosFolder {
    testing::ScratchFolder Scratch;
    fs::path Dir = Scratch.Dir();
    DosFolder() {
        for (const char* helper : {"PUTKEYS.COM", "DUMPSCR.COM", "WAITDUMP.COM", "TYPEKEYS.COM"})
            fs::copy_file(HelperDir() / helper, Dir / helper);
    }
};

struct DosScreen {
    std::vector<uint8_t> Cells;  // 4000 bytes: character, attribute
    uint8_t CursorRow = 0, CursorColumn = 0, Mode = 0;
    // What bit 7 did: the BIOS's copy of the mode-control register (bit 5
    // set while it blinks) and a VGA's attribute mode-control register (bit
    // 3 set while it blinks; FFh where no VGA answers).
    uint8_t ModeSetting = 0, AttributeMode = 0;
};
constexpr size_t DumpBytes = ScreenBytes + 5;

// The screen a helper dumped; empty when the dump is missing or cut short.
DosScreen ReadDump(const fs::path& path) {
    DosScreen screen;
    const std::vector<uint8_t> dump = ReadBytes(path);
    if (dump.size() != DumpBytes) return screen;
    screen.Cells.assign(dump.begin(), dump.begin() + ScreenBytes);
    screen.CursorRow = dump[ScreenBytes];
    screen.CursorColumn = dump[ScreenBytes + 1];
    screen.Mode = dump[ScreenBytes + 2];
    screen.ModeSetting = dump[ScreenBytes + 3];
    screen.AttributeMode = dump[ScreenBytes + 4];
    return screen;
}

// The machine DOSBox emulates: a VGA (and its SVGA BIOS) in mode 3, the
// Hercules card (an MDA's text mode 7), or a CGA.
const char* MachineOf(bool hercules) { return hercules ? "hercules" : "svga_s3"; }

void WriteDosBoxConfig(const DosFolder& folder, const std::string& machine) {
    std::ofstream(folder.Dir / "dosbox.conf")
        << "[dosbox]\nmachine=" << machine << "\n[cpu]\ncycles=max\n"
        << "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[midi]\nmpu401=none\n";
}

// DOSBox's PC starts in code page 437; `keyb` switches it.
constexpr uint16_t DosBoxCodePage = 437;

// One program run in a DOSBox session: a command first where one is given
// (`keyb ...`), the keys placed (or typed through the keyboard driver, where
// scan codes are given), then the program.
struct DosCase {
    std::string Program;  // 8.3 name in the folder
    std::vector<ScriptKey> Keys;
    std::string Before = "";  // a command line
    std::string Typed = "";   // TYPEKEYS's scan codes, in hex, for Keys
};

// Runs the cases one after another in one DOSBox session; the screen each
// left. A case whose screen is missing (DOSBox timed out in it) gives an
// empty screen, as do the ones after it.
std::vector<DosScreen> RunInDosBox(const DosFolder& folder, const std::vector<DosCase>& cases,
                                   const std::string& machine, int timeoutSeconds = 60) {
    std::ofstream batch(folder.Dir / "RUN.BAT");
    batch << "@echo off\r\n";
    for (size_t i = 0; i < cases.size(); ++i) {
        if (!cases[i].Before.empty()) batch << cases[i].Before << " >NUL\r\n";
        std::string putKeys = "PUTKEYS";
        for (const ScriptKey& key : cases[i].Keys) putKeys.append(1, ' ').append(Hex4(key.Pressed));
        batch << (cases[i].Typed.empty() ? putKeys : "TYPEKEYS " + cases[i].Typed) << "\r\n"
              << cases[i].Program << "\r\nDUMPSCR S" << i << ".BIN\r\n";
    }
    batch << "exit\r\n";
    batch.close();
    WriteDosBoxConfig(folder, machine);
    const std::string command = "cd '" + folder.Dir.string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout " +
                                std::to_string(timeoutSeconds) +
                                " dosbox -conf dosbox.conf -c 'mount c .' -c 'c:' -c 'RUN.BAT' -c 'exit' >dosbox.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "dosbox failed or timed out: " << command;
    std::vector<DosScreen> screens(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) screens[i] = ReadDump(folder.Dir / ("S" + std::to_string(i) + ".BIN"));
    return screens;
}
std::vector<DosScreen> RunInDosBox(const DosFolder& folder, const std::vector<DosCase>& cases, bool hercules,
                                   int timeoutSeconds = 60) {
    return RunInDosBox(folder, cases, std::string(MachineOf(hercules)), timeoutSeconds);
}

struct ModelRun {
    ModelPc Pc;
    LoadedDocument Document;
    Viewer View{};
};

// The model's run of the same file, as `selfshow simulate FILE --mode N` does it; how it ended in end.
std::unique_ptr<ModelRun> ModelRunOf(const fs::path& file, const std::vector<ScriptKey>& keys, uint8_t mode,
                                     RunEnd& end) {
    auto run = std::make_unique<ModelRun>();
    std::string error;
    EXPECT_TRUE(LoadDocument(file.string(), BuildSettings{}, run->Document, error)) << error;
    run->Pc.Keys = keys;
    run->Pc.VideoMode = mode;
    InitViewer(run->View, run->Pc, run->Document.Doc, run->Document.Settings, run->Document.Page.Number);
    end = run->Pc.Run(run->View);
    return run;
}

// The same for a key script that must end the viewer.
std::unique_ptr<ModelRun> RunOnModel(const fs::path& file, const std::vector<ScriptKey>& keys, uint8_t mode) {
    RunEnd end{};
    auto run = ModelRunOf(file, keys, mode, end);
    EXPECT_EQ(end, RunEnd::Exit) << "the key script must end the viewer";
    return run;
}

struct ScreenCase {
    const char* Name;
    const char* Source;
    const char* Keys;  // at most 15 keys, ending with Esc
    const char* Title;
};

std::string Numbered(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += "Line " + std::to_string(i) + " of the numbered text, some words\n";
    return text;
}

const std::string Long = Numbered(80);
const std::string Codes =
    "~4EA text in colour, ~1Cred on blue~4E and back\n~#1Label one is here\n" + Numbered(40) +
    "~#2Label two\n~/H{A title from the document}more text\n" + Numbered(30) + "wide: " + std::string(150, '=') +
    "|end\n";

// Numbered lines and a last line that together with the line table take the
// whole 59,544 bytes the classic layout holds.
std::string FilledToCapacity() {
    constexpr size_t Room = SegmentSize - DefaultTextStart;
    constexpr int Lines = 1000;
    std::string text = Numbered(Lines);
    const size_t used = text.size() + Lines + 2 * (Lines + 2);  // the CRs added, the table
    return text + "LAST " + std::string(Room - used - 5 - 2, '=') + "\n";
}
const std::string Largest = FilledToCapacity();

const ScreenCase ScreenCases[] = {
    {"PageAndLines", Long.c_str(), "PgDn PgDn Down Down Up Esc", nullptr},
    {"SidewaysAndEnd", Codes.c_str(), "End Right Right Left Esc", "Sideways"},
    {"LabelsAndTitle", Codes.c_str(), "F2 F1 Esc", "Labels"},
    {"Search", Long.c_str(), "\"f\" \"line 5\" Enter \"c\" Esc", nullptr},
    {"GotoLine", Long.c_str(), "\"n42\" Enter Esc", nullptr},
    {"DirectVideo", Codes.c_str(), "\"s\" PgDn Down F2 End Left Home Esc", "Direct"},
    {"DirectThenBack", Long.c_str(), "\"S\" PgDn \"S\" Down Esc", nullptr},
    {"Empty", "", "PgDn Esc", "Empty"},
    {"Largest", Largest.c_str(), "End Right \"f\" \"line 99\" Enter \"c\" F1 Esc", nullptr},
};

// Builds VIEW.EXE in the folder from a source text.
fs::path BuildView(const DosFolder& folder, const ScreenCase& c, bool brightBackgrounds = false) {
    BuildSettings settings;
    settings.BrightBackgrounds = brightBackgrounds;
    std::string error;
    if (c.Title) {
        EXPECT_TRUE(ParseTitle(c.Title, settings, error)) << error;
    }
    LoadedDocument document;
    const std::string source = c.Source;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), settings, document, error))
        << error;
    std::vector<uint8_t> file;
    EXPECT_TRUE(BuildDosExecutable(document, {}, file, error)) << error;
    const fs::path path = folder.Dir / "VIEW.EXE";
    WriteBytes(path, file);
    return path;
}

std::vector<ScriptKey> Keys(const char* script) {
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(script, keys, error)) << error;
    EXPECT_LE(keys.size(), MaxBufferedKeys);
    return keys;
}

// How the two screens differ, up to five cells and the cursor; empty when they do not.
std::string ScreenDifference(const DosScreen& dos, const ModelPc& model) {
    if (dos.Cells.size() != ScreenBytes) return "no screen dump from DOSBox";
    std::string out;
    int differing = 0;
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            const size_t at = (row * 80 + column) * 2;
            if (dos.Cells[at] == model.CharAt(row, column) && dos.Cells[at + 1] == model.AttrAt(row, column)) continue;
            if (++differing <= 5)
                out += "cell " + std::to_string(row) + "," + std::to_string(column) + ": DOSBox " +
                       std::to_string(dos.Cells[at]) + "/" + std::to_string(dos.Cells[at + 1]) + ", model " +
                       std::to_string(model.CharAt(row, column)) + "/" + std::to_string(model.AttrAt(row, column)) + "; ";
        }
    if (differing) out += std::to_string(differing) + " cells differ; ";
    if (dos.CursorRow != model.Cursor().Row || dos.CursorColumn != model.Cursor().Column)
        out += "cursor DOSBox " + std::to_string(dos.CursorRow) + "," + std::to_string(dos.CursorColumn) + ", model " +
               std::to_string(model.Cursor().Row) + "," + std::to_string(model.Cursor().Column);
    return out;
}

void ExpectSameScreen(const DosScreen& dos, const ModelPc& model) { EXPECT_EQ(ScreenDifference(dos, model), ""); }

class DosScreenTest : public ::testing::TestWithParam<std::tuple<ScreenCase, bool>> {};

TEST(DosBox, IsInstalled) {
    // The DOSBox tests fail rather than skip when it is missing: CI installs it.
    EXPECT_EQ(std::system("command -v dosbox >/dev/null"), 0) << "dosbox is not installed (Debian package dosbox)";
    EXPECT_TRUE(fs::exists(HelperDir() / "PUTKEYS.COM"));
    EXPECT_TRUE(fs::exists(HelperDir() / "DUMPSCR.COM"));
    EXPECT_TRUE(fs::exists(HelperDir() / "WAITDUMP.COM"));
    EXPECT_TRUE(fs::exists(HelperDir() / "TYPEKEYS.COM"));
}

// The case in DOSBox and on the model, with the two screens compared cell for cell.
struct BothRuns {
    DosScreen Dos;
    std::unique_ptr<ModelRun> Model;
};

BothRuns RunBothAndCompare(const DosFolder& folder, const ScreenCase& c, bool hercules) {
    const fs::path view = BuildView(folder, c);
    const std::vector<ScriptKey> keys = Keys(c.Keys);
    BothRuns runs{RunInDosBox(folder, {DosCase{"VIEW.EXE", keys}}, hercules)[0], RunOnModel(view, keys, hercules ? 7 : 3)};
    if (runs.Dos.Cells.empty()) ADD_FAILURE() << "no screen dump from DOSBox";
    ExpectSameScreen(runs.Dos, runs.Model->Pc);
    return runs;
}

TEST_P(DosScreenTest, CellsEqualTheModel) {
    const auto& [c, hercules] = GetParam();
    DosFolder folder;
    const BothRuns runs = RunBothAndCompare(folder, c, hercules);
    EXPECT_EQ(runs.Dos.Mode, hercules ? 7 : 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, DosScreenTest,
                         ::testing::Combine(::testing::ValuesIn(ScreenCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "Mode7" : "Mode3");
                         });

// The screen while the viewer waits for a key, its status row on it (the
// viewer's end blanks that row): WAITDUMP.COM, resident, saves the screen
// the first time the viewer asks for a key once the keys are used up, then
// gives it Esc to end. One DOSBox session a case.
DosScreen WaitingScreenInDosBox(const DosFolder& folder, const std::vector<ScriptKey>& keys, const std::string& machine,
                                const char* after = "") {
    std::ofstream batch(folder.Dir / "RUN.BAT");
    std::string putKeys = "PUTKEYS";
    for (const ScriptKey& key : keys) putKeys.append(1, ' ').append(Hex4(key.Pressed));
    batch << "@echo off\r\nWAITDUMP W.BIN\r\n" << putKeys << "\r\nVIEW.EXE\r\n" << after << "exit\r\n";
    batch.close();
    WriteDosBoxConfig(folder, machine);
    const std::string command = "cd '" + folder.Dir.string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60"
                                " dosbox -conf dosbox.conf -c 'mount c .' -c 'c:' -c 'RUN.BAT' -c 'exit' >dosbox.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "dosbox failed or timed out: " << command;
    return ReadDump(folder.Dir / "W.BIN");
}
DosScreen WaitingScreenInDosBox(const DosFolder& folder, const std::vector<ScriptKey>& keys, bool hercules) {
    return WaitingScreenInDosBox(folder, keys, std::string(MachineOf(hercules)));
}

std::string ShortLines(int lines) {
    std::string text;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}
const std::string ThirteenHundred = ShortLines(1300);
// Words in one case only: AARDVARK in capitals, zzyzx in small letters.
const std::string OneCase = ShortLines(29) + "AARDVARK\n" + ShortLines(19) + "zzyzx\n" + ShortLines(20);

struct WaitingCase {
    const char* Name;
    const char* Source;
    const char* Keys;    // at most 15, the viewer left waiting for the next
    const char* Status;  // what the status row must show, written out
};

const WaitingCase WaitingCases[] = {
    {"RowByGoto", ThirteenHundred.c_str(), "\"n1178\" Enter", "Row=1178,Col=001"},
    {"RowAtTheEnd", ThirteenHundred.c_str(), "End", "Row=1278,Col=001"},
    {"RowAndColumn", ThirteenHundred.c_str(), "PgDn PgDn Down Right Right", "Row=0048,Col=041"},
    {"SearchFoldsSmallToCapitals", OneCase.c_str(), "\"f\" \"aardvark\" Enter", "Row=0030"},
    {"SearchFoldsCapitalsToSmall", OneCase.c_str(), "\"f\" \"ZZYZX\" Enter", "Row=0050"},
};

class DosWaitingTest : public ::testing::TestWithParam<std::tuple<WaitingCase, bool>> {};

TEST_P(DosWaitingTest, TheScreenWhileTheViewerWaitsEqualsTheModel) {
    const auto& [c, hercules] = GetParam();
    DosFolder folder;
    const fs::path view = BuildView(folder, ScreenCase{c.Name, c.Source, "", nullptr});
    const std::vector<ScriptKey> keys = Keys(c.Keys);
    RunEnd end{};
    const auto model = ModelRunOf(view, keys, hercules ? 7 : 3, end);
    ASSERT_EQ(end, RunEnd::Idle) << "the keys must leave the viewer waiting";
    const DosScreen dos = WaitingScreenInDosBox(folder, keys, hercules);
    ASSERT_FALSE(dos.Cells.empty()) << "no screen dump from DOSBox";
    ExpectSameScreen(dos, model->Pc);
    std::string status;
    for (int column = 0; column < ScreenColumns; ++column) status += static_cast<char>(dos.Cells[(24 * 80 + column) * 2]);
    EXPECT_NE(status.find(c.Status), std::string::npos) << status;
}

INSTANTIATE_TEST_SUITE_P(Waiting, DosWaitingTest,
                         ::testing::Combine(::testing::ValuesIn(WaitingCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "Mode7" : "Mode3");
                         });

// A document that asks for bright backgrounds has the PC's blinking off
// while it shows, on again while its command runs (the command dumps the
// screen) and after it ends: the BIOS's copy of the mode-control register
// says so on every machine, and a VGA's attribute controller too. One that
// does not ask leaves blinking on throughout. The screen is the model's.
struct BlinkingMachine {
    const char* Name;
    const char* Machine;  // as DOSBox names it
    uint8_t Mode;
    bool Vga;
};
const BlinkingMachine BlinkingMachines[] = {
    {"Vga", "svga_s3", 3, true},
    {"Cga", "cga", 3, false},
    {"Hercules", "hercules", 7, false},
};

class DosBlinkingTest : public ::testing::TestWithParam<std::tuple<BlinkingMachine, bool>> {};

constexpr uint8_t ModeBlinkBit = 0x20, AttributeBlinkBit = 0x08;

void ExpectBlinking(const DosScreen& screen, const BlinkingMachine& machine, bool blinking, const char* when) {
    SCOPED_TRACE(when);
    ASSERT_FALSE(screen.Cells.empty()) << "no screen dump from DOSBox";
    EXPECT_EQ((screen.ModeSetting & ModeBlinkBit) != 0, blinking) << int{screen.ModeSetting};
    if (machine.Vga) {
        EXPECT_EQ((screen.AttributeMode & AttributeBlinkBit) != 0, blinking) << int{screen.AttributeMode};
    }
}

TEST_P(DosBlinkingTest, BlinkingIsOffWhileABrightDocumentShowsAndBackForCommandsAndTheEnd) {
    const auto& [machine, bright] = GetParam();
    DosFolder folder;
    const std::string source =
        "~F1bright white~1F and ~8Eyellow on dark grey\n" + Numbered(30) + "~/X{DUMPSCR R.BIN}\n" + Numbered(5);
    const fs::path view = BuildView(folder, ScreenCase{machine.Name, source.c_str(), "", nullptr}, bright);
    const std::vector<ScriptKey> keys = Keys("PgDn Space");
    RunEnd end{};
    const auto model = ModelRunOf(view, keys, machine.Mode, end);
    ASSERT_EQ(end, RunEnd::Idle);
    EXPECT_EQ(model->Pc.Blinking, !bright);
    ASSERT_EQ(model->Pc.Runs.size(), 1u);
    EXPECT_TRUE(model->Pc.Runs[0].Blinking);
    const DosScreen showing = WaitingScreenInDosBox(folder, keys, std::string(machine.Machine), "DUMPSCR E.BIN\r\n");
    ASSERT_FALSE(showing.Cells.empty()) << "no screen dump from DOSBox";
    ExpectSameScreen(showing, model->Pc);
    EXPECT_EQ(showing.Mode, machine.Mode);
    ExpectBlinking(showing, machine, !bright, "while the document shows");
    ExpectBlinking(ReadDump(folder.Dir / "R.BIN"), machine, true, "while its command runs");
    ExpectBlinking(ReadDump(folder.Dir / "E.BIN"), machine, true, "after the viewer ended");
}

INSTANTIATE_TEST_SUITE_P(Machines, DosBlinkingTest,
                         ::testing::Combine(::testing::ValuesIn(BlinkingMachines), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "Bright" : "Blinking");
                         });

// The one file for DOS and Windows: DOS loads only the DOS file in front of
// the PE, and runs it as the DOS file; the model reads it as the DOS file too.
TEST(DosViewer, TheFileForDosAndWindowsRunsItsDosViewer) {
    for (const ScreenCase& c : {ScreenCases[3], ScreenCases[5]}) {
        SCOPED_TRACE(c.Name);
        DosFolder folder;
        const fs::path view = BuildView(folder, c);
        std::vector<uint8_t> both;
        std::string error;
        ASSERT_TRUE(BuildDosWindowsExecutable(ReadBytes(view), WindowsCpu::I686, both, error)) << error;
        WriteBytes(view, both);
        const std::vector<ScriptKey> keys = Keys(c.Keys);
        const DosScreen dos = RunInDosBox(folder, {DosCase{"VIEW.EXE", keys}}, false)[0];
        ASSERT_FALSE(dos.Cells.empty()) << "no screen dump from DOSBox";
        ExpectSameScreen(dos, RunOnModel(view, keys, 3)->Pc);
    }
}

// This project's own README, converted from Markdown as `selfshow build
// README.md` converts it: its sections, tables, code blocks and title bar
// show the same in DOSBox as on the model.
TEST(DosViewer, TheProjectReadmeFromMarkdownEqualsTheModel) {
    const std::vector<uint8_t> readme = ReadBytes(fs::path(SELFSHOW_SOURCE_DIR) / "README.md");
    BuildSettings settings;
    settings.Reading.From = SourceFormat::Markdown;
    const CheckedDocument checked = CheckDocument(readme, settings);
    ASSERT_TRUE(checked.Made);
    ASSERT_FALSE(HasErrors(checked.Findings));
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(BuildDosExecutable(checked.Loaded, {}, file, error)) << error;
    DosFolder folder;
    const fs::path view = folder.Dir / "README.EXE";
    WriteBytes(view, file);
    const char* const scripts[] = {"Esc", "F2 Esc", "F4 PgDn Esc", "F9 Right Esc", "End F10 Esc", "\"f\" \"ansi\" Enter Esc"};
    std::vector<DosCase> cases;
    for (const char* script : scripts) cases.push_back(DosCase{"README.EXE", Keys(script)});
    const std::vector<DosScreen> screens = RunInDosBox(folder, cases, false);
    ASSERT_EQ(screens.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(scripts[i]);
        ExpectSameScreen(screens[i], RunOnModel(view, cases[i].Keys, 3)->Pc);
    }
}

// The file the viewer wrote for the T key, as DOSBox left it on the host.
std::vector<uint8_t> HostFile(const DosFolder& folder, const std::string& name) {
    for (const auto& entry : fs::directory_iterator(folder.Dir)) {
        std::string found = entry.path().filename().string();
        for (char& c : found) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (found == name) return ReadBytes(entry.path());
    }
    ADD_FAILURE() << name << " was not written";
    return {};
}

TEST(DosViewer, WritesTheDocumentTextToAFile) {
    const std::string source = "~1EFirst line with a ~~ and codes\n" + Numbered(30) + "last line";
    const ScreenCase c{"Write", source.c_str(), "\"t\" \"OUT.TXT\" Enter Esc", "Writing"};
    DosFolder folder;
    const BothRuns runs = RunBothAndCompare(folder, c, false);
    const auto& model = runs.Model;

    const DocumentImage& doc = model->Document.Doc;
    const std::vector<uint8_t> text(doc.Segment + doc.TextStart, doc.Segment + doc.TextStart + doc.DocumentLength);
    EXPECT_EQ(HostFile(folder, "OUT.TXT"), text);
}

TEST(DosViewer, RunsACommandThroughComspecAndRedraws) {
    // The command stands on the second page, so the redraw from the top that
    // follows it does not run it again.
    const std::string source = Numbered(30) + "~/X{echo made by the viewer>MADE.TXT}\n" + Numbered(10);
    const ScreenCase c{"Command", source.c_str(), "PgDn Space Esc", "Command"};
    DosFolder folder;
    const BothRuns runs = RunBothAndCompare(folder, c, false);
    const auto& model = runs.Model;
    ASSERT_EQ(model->Pc.Runs.size(), 1u);

    const std::vector<uint8_t> made = HostFile(folder, "MADE.TXT");
    EXPECT_EQ(std::string(made.begin(), made.end()).substr(0, 18), "made by the viewer");
}

// A file of the large layout for a text of LF line ends, with the settings
// a build gives a document by default.
std::vector<uint8_t> LargeDosFile(const std::string& text) {
    LoadedDocument defaults;
    std::string error;
    EXPECT_TRUE(ImageFromSource(testing::Bytes("x\n"), BuildSettings{}, defaults, error)) << error;
    std::vector<uint8_t> stored;
    for (const char c : text) {
        if (c == '\n') stored.push_back(CR);
        stored.push_back(static_cast<uint8_t>(c));
    }
    std::vector<uint8_t> file;
    EXPECT_TRUE(BuildLargeDosExecutable(stored, defaults.Settings, DefaultCodePage, {}, file, error)) << error;
    return file;
}

// Numbered lines up to about `bytes` bytes of text.
std::string NumberedBytes(size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) text += "Line " + std::to_string(i) + " of the numbered text, some words\n";
    return text;
}

// The large layout's viewer in DOS: T writes the whole text, across its
// segments; ~/X runs a command in the memory behind the document's block;
// a document that needs more memory than DOSBox has free is refused with a
// message naming both figures.
TEST(DosViewer, TheLargeLayoutWritesRunsAndTellsWhenMemoryIsShort) {
    DosFolder folder;
    const std::string written = NumberedBytes(200'000);
    WriteBytes(folder.Dir / "WRITE.EXE", LargeDosFile(written));
    const std::string before = NumberedBytes(100'000);
    const std::string command = before + "~/X{echo made by the viewer>MADE.TXT}\n" + Numbered(10);
    const std::string commandLine = std::to_string(std::count(before.begin(), before.end(), '\n') + 1);
    WriteBytes(folder.Dir / "COMMAND.EXE", LargeDosFile(command));
    // 1 KB lines: the table adds little; 636 KB of memory, 4 more than DOSBox has free.
    std::string short_;
    while (short_.size() < 628 * 1024) short_ += std::string(1022, 'm') + "\n";
    const std::vector<uint8_t> tooLarge = LargeDosFile(short_);
    ASSERT_GT(DosFreeMemoryNeeded(tooLarge), 633u * 1024);
    WriteBytes(folder.Dir / "SHORT.EXE", tooLarge);
    const std::vector<DosScreen> screens =
        RunInDosBox(folder,
                    {DosCase{"WRITE.EXE", Keys("\"t\" \"OUT.TXT\" Enter Esc")},
                     DosCase{"COMMAND.EXE", Keys(("\"n" + commandLine + "\" Enter Space Esc").c_str())}, DosCase{"SHORT.EXE", {}}},
                    false);
    std::string stored;
    for (const char c : written) stored += c == '\n' ? "\r\n" : std::string(1, c);
    const std::vector<uint8_t> out = HostFile(folder, "OUT.TXT");
    EXPECT_EQ(std::string(out.begin(), out.end()), stored);
    const std::vector<uint8_t> made = HostFile(folder, "MADE.TXT");
    EXPECT_EQ(std::string(made.begin(), made.end()).substr(0, 18), "made by the viewer");
    ASSERT_EQ(screens[2].Cells.size(), ScreenBytes);
    std::string shown;
    for (size_t i = 0; i < ScreenBytes; i += 2) shown += static_cast<char>(screens[2].Cells[i]);
    const std::string needed = std::to_string((DosFreeMemoryNeeded(tooLarge) + 1023) / 1024);
    EXPECT_NE(shown.find("Not enough memory for this document: it needs " + needed + " KB of free memory, and this PC"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(" KB free."), std::string::npos) << shown;
}

// Cases that share one DOSBox session in each mode, each a document in code
// page 437 and keys ending with Esc, compared cell for cell with the model.
struct SessionCase {
    std::string Name;
    std::string Text;  // code page 437, LF line ends
    std::string Keys;
};

// A file of a session: what a failure calls it, its 8.3 name in the folder,
// its keys, and the model's run of it.
struct SessionFile {
    std::string Name;
    std::string Program;
    std::string Keys;
    std::unique_ptr<ModelRun> Model;
    std::string Before = "";  // as DosCase has them
    std::string Typed = "";
};

// The file with the model's run of it added to the session; false, failing,
// when the keys do not end the viewer on the model.
bool AddToSession(const DosFolder& folder, std::string name, std::string program, std::string keys, bool hercules,
                  std::vector<SessionFile>& session) {
    RunEnd end{};
    auto model = ModelRunOf(folder.Dir / program, Keys(keys.c_str()), hercules ? 7 : 3, end);
    if (end != RunEnd::Exit) {
        ADD_FAILURE() << name << ": the key script must end the viewer";
        return false;
    }
    session.push_back(SessionFile{std::move(name), std::move(program), std::move(keys), std::move(model)});
    return true;
}

// Runs the session's files in one DOSBox session in the mode, names every
// one whose screen differs from the model's, and gives the screens; the
// file DOSBox stopped in, and each after it, has an empty one.
std::vector<DosScreen> ExpectSessionEqualsItsModels(const DosFolder& folder, const std::vector<SessionFile>& files,
                                                    bool hercules) {
    std::vector<DosCase> session;
    for (const SessionFile& file : files)
        session.push_back(DosCase{file.Program, file.Model->Pc.Keys, file.Before, file.Typed});
    const std::vector<DosScreen> screens = RunInDosBox(folder, session, hercules);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string what = files[i].Name + " (keys " + files[i].Keys + ")";
        if (screens[i].Cells.empty()) {
            ADD_FAILURE() << what << ": no screen from DOSBox, which stopped in it; " << files.size() - i - 1
                          << " cases after it did not run";
            break;
        }
        const std::string difference = ScreenDifference(screens[i], files[i].Model->Pc);
        if (!difference.empty()) ADD_FAILURE() << what << ": " << difference;
    }
    return screens;
}

// Builds each case's file and runs them all in one session in the mode.
void ExpectSessionEqualsTheModel(const std::vector<SessionCase>& table, bool hercules) {
    DosFolder folder;
    std::vector<SessionFile> session;
    for (const SessionCase& c : table) {
        LoadedDocument document;
        std::string error;
        ASSERT_TRUE(ImageFromCodePageText(std::vector<uint8_t>(c.Text.begin(), c.Text.end()), BuildSettings{}, document,
                                       error))
            << c.Name << ": " << error;
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildDosExecutable(document, {}, file, error)) << c.Name << ": " << error;
        const std::string program = "V" + std::to_string(session.size()) + ".EXE";
        WriteBytes(folder.Dir / program, file);
        ASSERT_TRUE(AddToSession(folder, c.Name, program, c.Keys, hercules, session));
    }
    ExpectSessionEqualsItsModels(folder, session, hercules);
}

// The last page: PgDn, Down and End on it and past it, for documents that
// just fit one page, just do not, and of many pages.
std::vector<SessionCase> LastPageCases() {
    static const char* const Scripts[] = {
        "PgDn Esc",         "PgDn PgDn PgDn PgDn Esc", "Down Down Down Esc",     "End Esc",
        "End PgDn Esc",     "End Down Esc",            "End Up PgDn Esc",        "End Up Down Down Esc",
        "PgDn Up Down Esc", "PgDn PgDn PgUp PgDn Esc", "End Home PgDn Down Esc", "PgDn PgDn PgDn Down Up Esc",
    };
    std::vector<SessionCase> cases;
    for (const int lines : {22, 23, 24, 25, 46, 47, 80})
        for (const char* keys : Scripts)
            cases.push_back({std::to_string(lines) + " lines", Numbered(lines), keys});
    return cases;
}

// Bytes from 80h up where the viewer compares bytes: a search folds only a
// to z (80h less 20h is `, 9Bh-9Fh less 20h are {|}~ and 7Fh), hex digits of
// colour codes, label digits, the typed characters of a field, the digits of
// a line number, function keys among scan codes from 80h up; and a line
// longer than 32,767 bytes with an anchor beyond that column.
std::vector<SessionCase> HighByteCases() {
    // Anchors of the labels a function key would stand for if a scan code
    // from 80h up were taken for one of F1 to F9 (less 0Ah).
    const std::string high =
        " \x80\x9B\x9C\x9D\x9E\x9F\xE1\xFA\xC1\xDA high bytes\n" + Numbered(12) +
        "back quote ` and braces {|}~ and \x7F here\n" + Numbered(12) + "capitals ABCZ and small abcz\n" + Numbered(30) +
        "anchors ~#{ ~#| ~#z ~#\x83 ~#\x8E ~#\x99 ~#\x97 here\n" + Numbered(300);
    // A label command and an anchor of a byte from 80h up, the anchor two pages on.
    const std::string codes = "codes ~\x80\x81 ~A\x90 ~\xC1\x46 ~\xE6\x31 ~1\xB0 end\njump ~/\xB0 x ~/\xB5 y\n" +
                              Numbered(50) + "anchor ~#\xB0 and ~#\xB5\n" + Numbered(30) + "~#1one\n" + Numbered(30);
    // A search text from the document itself, in capitals as the field keeps it: a fold of
    // bytes from 80h up would make it find the back quote's line first.
    const std::string searchCommand = Numbered(30) + "~/{\x80\x9B}\n" + Numbered(10) + "not this ` { line\n" +
                                      Numbered(10) + "this \x80\x9B line\n" + Numbered(30);
    const std::string wide = "~#1top\n" + std::string(33000, 'a') + "~#1far" + std::string(1200, 'b') + "~#2 end\n" +
                             "a b line\n" + Numbered(30);
    const SessionCase table[] = {
        {"search for a back quote", high, "\"f\" \"`\" Enter Esc"},
        {"search for a brace", high, "\"f\" \"{\" Enter Esc"},
        {"search for a bar, brace and tilde", high, "\"f\" \"|}~\" Enter Esc"},
        {"search for DEL", high, "\"f\" k:0E:7F Enter Esc"},
        {"search for small letters", high, "\"f\" \"abc\" Enter \"c\" Esc"},
        {"search for capitals", high, "\"f\" \"ABCZ\" Enter Esc"},
        {"search for a tilde, then the next", high, "\"f\" \"~\" Enter \"c\" \"c\" Esc"},
        {"search text from the document", searchCommand, "PgDn Esc"},
        {"colour codes and labels with high bytes", codes, "F1 Home F2 Esc"},
        {"a typed character from 80h up is not typed", high, "\"f\" k:00:87 k:00:E1 \"x\" Enter Esc"},
        {"a line number with characters below 0", high, "\"n\" \"#\" Enter Esc"},
        {"a line number with a digit, then a character below 0", high, "\"n\" \"1)\" Enter Esc"},
        {"a line number with characters above 9", high, "\"n\" \"2:\" Enter Esc"},
        {"keys with scan codes from 80h up", high, "F11 F12 k:8D:00 k:98:00 k:A3:00 k:84:00 k:A1:00 Esc"},
        {"an anchor past column 32,767", wide, "F1 Esc"},
        {"past column 32,767, sideways", wide, "F1 Right Right Left Esc"},
        {"past column 32,767, the next anchor", wide, "F1 F1 F2 Esc"},
        {"past column 32,767, a search behind it", wide, "F1 \"f\" \"b\" Enter Esc"},
        {"past column 32,767, left to the start", wide, "F1 Left Left Left Home Esc"},
        {"a line longer than 32,767 bytes searched from its start", wide, "Down \"f\" \"b\" Enter Esc"},
    };
    return std::vector<SessionCase>(std::begin(table), std::end(table));
}

class DosSessionTest : public ::testing::TestWithParam<bool> {};

TEST_P(DosSessionTest, TheLastPageEqualsTheModel) { ExpectSessionEqualsTheModel(LastPageCases(), GetParam()); }

TEST_P(DosSessionTest, HighBytesAndLongLinesEqualTheModel) { ExpectSessionEqualsTheModel(HighByteCases(), GetParam()); }

// `count` lines, most of them a dash, every thousandth its number.
std::string DashLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += i % 1000 == 0 ? "L" + std::to_string(i) + "\n" : "-\n";
    return text;
}

// Documents of the large layout across its boundaries: just past what the
// classic layout holds, 64 KB of line table, more than 65,536 lines (line
// numbers past 32,767 and 65,535), a line across the 64 KB mark of the text,
// and 400 KB with a label at its end.
std::vector<SessionCase> LargeLayoutCases() {
    const std::string justPast = Numbered(1000) + std::string(59'545 - (Numbered(1000).size() + 1000 + 2 * 1002) - 2, '=') + "\n";
    std::string across = NumberedBytes(60'000);
    const auto stored = [&] { return across.size() + std::count(across.begin(), across.end(), '\n'); };
    while (stored() < SegmentSize - 320) across += "filler\n";
    across += std::string(SegmentSize + 20 - stored(), '.') + "the needle past the boundary\n" + Numbered(50);
    const std::string many = DashLines(70'000);
    const std::string large = NumberedBytes(400'000) + "~#3the label\n";
    return {
        {"just past the segment", justPast, "End Esc"},
        {"just past the segment", justPast, "\"n\" \"999\" Enter Esc"},
        {"64 KB of line table", DashLines(16'500), "\"n\" \"16385\" Enter Up Esc"},
        {"70,000 lines", many, "End Esc"},
        {"70,000 lines", many, "\"n\" \"32768\" Enter Down Esc"},
        {"70,000 lines", many, "\"n\" \"65537\" Enter PgUp Esc"},
        {"70,000 lines", many, "\"f\" \"l69000\" Enter Esc"},
        {"a line across 64 KB", across, "\"f\" \"needle\" Enter Right Esc"},
        {"400 KB", large, "PgDn PgDn Up Esc"},
        {"400 KB", large, "End Home Esc"},
        {"400 KB", large, "F3 Esc"},
        {"400 KB", large, "\"f\" \"line 9000 \" Enter \"c\" Esc"},
    };
}

TEST_P(DosSessionTest, TheLargeLayoutEqualsTheModel) { ExpectSessionEqualsTheModel(LargeLayoutCases(), GetParam()); }

INSTANTIATE_TEST_SUITE_P(Modes, DosSessionTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Mode7" : "Mode3"); });

// Each code page's sample (tests/codepage-samples.txt) built with `selfshow
// build --codepage N`, for DOS and for DOS and Windows, all in one session.
// The viewer shows the document's bytes as they are, in whatever code page
// the PC has: every cell equals the model's, and the rows under the title
// bar, read in the sample's code page, are its text; the layout record holds
// the code page. DOSBox's PC is in code page 437, so at its end the viewer
// of every other sample says which code page to load.
struct CodePageFile {
    testing::CodePageSample Sample;
    std::vector<uint8_t> File;
};

// The code page a DOS file's layout record holds, in the form that holds one.
uint16_t RecordedCodePage(const std::vector<uint8_t>& file) {
    std::vector<uint8_t> segment(SegmentSize, 0);
    std::copy(file.begin() + MzHeaderSize, file.begin() + std::min(file.size(), MzHeaderSize + SegmentSize - ImageOrigin),
              segment.begin() + ImageOrigin);
    dos::LayoutRecord record{};
    if (!dos::ReadLayoutRecord(segment.data(), record)) return 0;
    EXPECT_TRUE(std::equal(std::begin(record.Signature), std::end(record.Signature), dos::LayoutSignature))
        << "a layout record of the form without a code page";
    return record.CodePage;
}

// A row of the screen, its bytes read in the code page, without the blanks that end it.
std::string RowInCodePage(const DosScreen& screen, int row, const CodePage& page) {
    uint8_t bytes[ScreenColumns];
    for (int column = 0; column < ScreenColumns; ++column) bytes[column] = screen.Cells[(row * ScreenColumns + column) * 2];
    return testing::WithoutTrailingBlanks(CodePageToUtf8(page, bytes, ScreenColumns));
}

TEST(DosCodePageTable, EverySampleShowsTheBytesOfItsCodePage) {
    DosFolder folder;
    std::vector<SessionFile> session;
    std::vector<CodePageFile> files;
    for (const testing::CodePageSample& sample : testing::CodePageSamples()) {
        const std::string number = std::to_string(sample.Number);
        const fs::path source = folder.Dir / ("S" + number + ".TXT");
        testing::WriteText(source, sample.Document());
        for (const auto& [target, letter] : {std::pair{"dos", "D"}, std::pair{"dos+windows", "W"}}) {
            const std::string program = letter + number + ".EXE";
            const std::string command = std::string(SELFSHOW_BINARY) + " build " + source.string() + " --codepage " +
                                        number + " --target " + target + " -o " + (folder.Dir / program).string();
            int status = 0;
            const std::string built = testing::CommandOutput(command + " 2>&1", status);
            ASSERT_EQ(status, 0) << command << ": " << built;
            ASSERT_TRUE(AddToSession(folder, "code page " + number + ", " + target, program, "Esc", false, session));
            testing::EndOnAPcOfCodePage(session.back().Model->Pc, sample.Number, DosBoxCodePage);
            files.push_back(CodePageFile{sample, ReadBytes(folder.Dir / program)});
        }
    }
    const std::vector<DosScreen> screens = ExpectSessionEqualsItsModels(folder, session, false);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(session[i].Name);
        const testing::CodePageSample& sample = files[i].Sample;
        EXPECT_EQ(RecordedCodePage(files[i].File), sample.Number);
        if (screens[i].Cells.empty()) continue;
        EXPECT_EQ(RowInCodePage(screens[i], 1, sample.Page()), sample.Text);
        EXPECT_EQ(RowInCodePage(screens[i], 2, sample.Page()), sample.BoxLine);
    }
}

// A PC switched to another code page with DOSBox's keyboard driver, which
// loads its font: a document of that code page ends as the model does, one
// of any other says which to load, but a document of 437, which ends as
// before on every PC.
struct SwitchedPcCase {
    uint16_t Document;
    const char* Keyb;  // the command that switches DOSBox's PC
    uint16_t Pc;       // the code page it switches to
};
const SwitchedPcCase SwitchedPcCases[] = {
    {866, "keyb ru 866", 866}, {737, "keyb gk 737", 737}, {850, "keyb gr 850", 850}, {852, "keyb cz 852", 852},
    {857, "keyb tr 857", 857}, {437, "keyb ru 866", 866}, {866, "keyb gk 737", 737}, {866, "keyb us 437", 437},
};

TEST(DosCodePageTable, APcSwitchedByKeybIsToldOnlyOfAnotherCodePage) {
    DosFolder folder;
    std::vector<SessionFile> session;
    const std::vector<testing::CodePageSample> samples = testing::CodePageSamples();
    for (const SwitchedPcCase& c : SwitchedPcCases) {
        const auto sample = std::find_if(samples.begin(), samples.end(),
                                         [&](const testing::CodePageSample& s) { return s.Number == c.Document; });
        ASSERT_NE(sample, samples.end()) << c.Document;
        const std::string number = std::to_string(c.Document);
        const fs::path source = folder.Dir / ("S" + number + ".TXT");
        testing::WriteText(source, sample->Document());
        const std::string program = "K" + std::to_string(session.size()) + ".EXE";
        const std::string command = std::string(SELFSHOW_BINARY) + " build " + source.string() + " --codepage " +
                                    number + " --target dos -o " + (folder.Dir / program).string();
        int status = 0;
        const std::string built = testing::CommandOutput(command + " 2>&1", status);
        ASSERT_EQ(status, 0) << command << ": " << built;
        ASSERT_TRUE(AddToSession(folder, "code page " + number + " after " + c.Keyb, program, "PgDn Esc", false, session));
        session.back().Before = c.Keyb;
        testing::EndOnAPcOfCodePage(session.back().Model->Pc, c.Document, c.Pc);
    }
    ExpectSessionEqualsItsModels(folder, session, false);
}

// A word with capitals and small letters typed through DOSBox's keyboard
// driver, each key as its scan codes (Alt with the right Shift switches the
// Russian and Greek layouts between Latin and their own letters), is the
// model's typed text: the search finds the word in the other case, and the
// screen at the end is the model's. Line 11 holds what the search would find
// if the letters beyond ASCII were lost.
struct TypedWordCase {
    uint16_t CodePage;
    const char* Keyb;
    const char* Decoy;   // line 11
    const char* Line;    // the line the search finds, line 31
    const char* Script;  // the model's keys
    const char* Typed;   // the same keys as TYPEKEYS's scan codes
};
const TypedWordCase TypedWordCases[] = {
    {866, "keyb ru 866", "", "Это ПРИВЕТ и привет", "\"f\" \"ПРИвет\" Enter \"c\" Esc",
     "21 A1 38 36 B6 B8 2A 22 A2 23 A3 30 B0 AA 20 A0 14 94 31 B1 38 36 B6 B8 1C 9C 2E AE 01 81"},
    {737, "keyb gk 737", "", "ΟΔΟΣ και οδος", "\"f\" \"Οδος\" Enter Esc",
     "21 A1 38 36 B6 B8 2A 18 98 AA 20 A0 18 98 11 91 38 36 B6 B8 1C 9C 01 81"},
    {857, "keyb tr 857", "kk", "IŞIK ve İĞNE", "\"f\" \"ışık\" Enter Esc", "21 A1 17 97 27 A7 17 97 25 A5 1C 9C 01 81"},
    {850, "keyb gr 850", "ber l", "ÜBER ÖL", "\"f\" \"üBER öL\" Enter Esc",
     "21 A1 1A 9A 2A 30 B0 12 92 13 93 AA 39 B9 27 A7 2A 26 A6 AA 1C 9C 01 81"},
};

TEST(DosCodePageTable, AWordTypedThroughTheKeyboardDriverIsTheModelsTypedText) {
    DosFolder folder;
    std::vector<SessionFile> session;
    for (const TypedWordCase& c : TypedWordCases) {
        const std::string name = "code page " + std::to_string(c.CodePage) + ", " + c.Keyb;
        const CodePage page = testing::PageNumbered(c.CodePage);
        LoadedDocument document;
        BuildSettings settings;
        settings.Reading.Page = page;
        std::string error;
        const std::string source = Numbered(10) + c.Decoy + "\n" + Numbered(19) + c.Line + "\n" + Numbered(40);
        ASSERT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), settings, document, error))
            << name << ": " << error;
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildDosExecutable(document, {}, file, error)) << name << ": " << error;
        const std::string program = "T" + std::to_string(session.size()) + ".EXE";
        WriteBytes(folder.Dir / program, file);
        std::vector<ScriptKey> keys;
        ASSERT_TRUE(ParseKeyScript(c.Script, keys, error, page)) << name << ": " << error;
        RunEnd end{};
        auto model = ModelRunOf(folder.Dir / program, keys, 3, end);
        ASSERT_EQ(end, RunEnd::Exit) << name;
        EXPECT_EQ(model->View.State.TopLine, 30) << name << ": the model's search must find line 31";
        session.push_back(SessionFile{name, program, c.Script, std::move(model), c.Keyb, c.Typed});
    }
    ExpectSessionEqualsItsModels(folder, session, false);
}

// The differential run: random documents (colour codes, labels, anchors,
// the commands that do not depend on the clock, long lines, every byte value
// but a lone CR) and random key scripts of up to 14 keys and an Esc, each
// case compared cell for cell between DOSBox and the model. Each case has
// its own seed, fixed: a mismatch names it, and SELFSHOW_DOS_SEED=N
// SELFSHOW_DOS_CASES=1 runs that case alone; more seeds by hand, as
// SELFSHOW_DOS_SEED=1000 SELFSHOW_DOS_CASES=3000. Cases whose script does not
// end the viewer on the model are drawn again.
struct Random {
    uint64_t State;
    explicit Random(uint64_t seed) : State(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Below(uint32_t n) {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return static_cast<uint32_t>(State >> 11) % n;
    }
    template <size_t N>
    const char* Pick(const char* const (&choices)[N]) { return choices[Below(N)]; }
};

uint64_t EnvironmentNumber(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

std::string RandomLine(Random& random) {
    static const char* const Commands[] = {"U", "D", "T", "Z", "Q", "O", "N", "P", "R", "0", "1", "2", "5", "9",
                                           "H{A title}", "F{Keys here}", "{line}", "{WORD 3}", "H", "F", "x", "{"};
    static const char* const Words[] = {"line ", "word ", "Line 7 ", "the ", "~", "{", "}", "# "};
    std::string line;
    for (uint32_t piece = random.Below(9); piece > 0; --piece) {
        switch (random.Below(8)) {
        case 0:
        case 1: line += random.Pick(Words); break;
        case 2:
            for (uint32_t n = 1 + random.Below(12); n > 0; --n) {
                const char b = static_cast<char>(random.Below(256));
                if (b != '\r' && b != '\n') line += b;
            }
            break;
        case 3: {
            static const char Hex[] = "0123456789ABCDEFabcdefG~";
            line += '~';
            line += Hex[random.Below(sizeof Hex - 1)];
            line += Hex[random.Below(sizeof Hex - 1)];
            break;
        }
        case 4: line += std::string("~#") + static_cast<char>('0' + random.Below(10)); break;
        case 5: line += std::string("~/") + random.Pick(Commands); break;
        case 6: line += std::string(60 + random.Below(240), static_cast<char>('a' + random.Below(26))); break;
        default: line += "~~"; break;
        }
    }
    return line + "\n";
}

std::string RandomDocument(Random& random) {
    std::string text;
    for (uint32_t lines = 1 + random.Below(70); lines > 0; --lines) text += RandomLine(random);
    return text;
}

// Keys of the main loop and of the fields, none that writes a file, runs
// a program or starts timed scrolling (T, U, Ctrl-S and Alt-S are left out).
std::string RandomKeys(Random& random) {
    static const char* const Keys[] = {
        "Left", "Right", "Home", "End", "PgUp", "PgDn", "Up", "Down", "F1", "F2", "F3", "F5", "F9", "F10",
        "\"s\"", "\"c\"", "\"f\" \"line\" Enter", "\"f\" \"WoR\" Left Ins \"x\" Enter", "\"n\" \"12\" Enter",
        "\"n\" \" 3\" Enter", "\"n\"", "Ins", "Del", "Backspace", "Space", "\"x\"", "Enter", "Esc", "\"f\" Right Del"};
    std::string script;
    std::vector<ScriptKey> parsed;
    std::string error;
    for (uint32_t n = random.Below(12); n > 0; --n) {
        const std::string longer = script + random.Pick(Keys) + " ";
        if (!ParseKeyScript(longer + "Esc", parsed, error) || parsed.size() > MaxBufferedKeys) break;
        script = longer;
    }
    return script + "Esc";
}

struct DifferentialCase {
    uint64_t Seed;
    std::string Source;
    std::string Keys;
    bool Hercules;
    std::unique_ptr<ModelRun> Model;
};

// The seeds 1 to 300, or SELFSHOW_DOS_CASES from SELFSHOW_DOS_SEED, in
// DifferentialBlocks tests of their own, each with its own timeout.
constexpr uint64_t DifferentialBlocks = 20;
uint64_t FirstSeed() { return EnvironmentNumber("SELFSHOW_DOS_SEED", 1); }
uint64_t BlockSize() { return (EnvironmentNumber("SELFSHOW_DOS_CASES", 300) + DifferentialBlocks - 1) / DifferentialBlocks; }

// A DOSBox session is given this long; a viewer that hangs fails its block within it.
constexpr int DifferentialSessionSeconds = 60;

class DosDifferential : public ::testing::TestWithParam<uint64_t> {};

TEST_P(DosDifferential, RandomDocumentsAndKeysEqualTheModel) {
    const uint64_t firstSeed = FirstSeed() + GetParam() * BlockSize();
    const uint64_t endSeed = FirstSeed() + EnvironmentNumber("SELFSHOW_DOS_CASES", 300);
    if (firstSeed >= endSeed) GTEST_SKIP() << "the seeds asked for end before this block";
    const uint64_t count = std::min(BlockSize(), endSeed - firstSeed);
    DosFolder folder;
    std::vector<DifferentialCase> cases;
    for (uint64_t seed = firstSeed; seed < firstSeed + count; ++seed) {
        Random random(seed);
        DifferentialCase c{seed, RandomDocument(random), "", random.Below(2) == 1, nullptr};
        LoadedDocument document;
        std::string error;
        ASSERT_TRUE(ImageFromCodePageText(std::vector<uint8_t>(c.Source.begin(), c.Source.end()), BuildSettings{},
                                       document, error))
            << "seed " << seed << ": " << error;
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildDosExecutable(document, {}, file, error)) << error;
        const fs::path path = folder.Dir / ("V" + std::to_string(cases.size()) + ".EXE");
        WriteBytes(path, file);
        for (int attempt = 0; attempt < 20 && !c.Model; ++attempt) {
            c.Keys = RandomKeys(random);
            std::vector<ScriptKey> keys;
            EXPECT_TRUE(ParseKeyScript(c.Keys, keys, error)) << error;
            RunEnd end{};
            auto run = ModelRunOf(path, keys, c.Hercules ? 7 : 3, end);
            if (end == RunEnd::Exit) c.Model = std::move(run);
        }
        if (!c.Model) {
            fs::remove(path);
            continue;
        }
        cases.push_back(std::move(c));
    }
    int compared = 0;
    for (const bool hercules : {false, true}) {
        std::vector<DosCase> session;
        std::vector<const DifferentialCase*> mine;
        for (const DifferentialCase& c : cases)
            if (c.Hercules == hercules) {
                session.push_back(DosCase{"V" + std::to_string(&c - cases.data()) + ".EXE", c.Model->Pc.Keys});
                mine.push_back(&c);
            }
        if (session.empty()) continue;
        const std::vector<DosScreen> screens = RunInDosBox(folder, session, hercules, DifferentialSessionSeconds);
        for (size_t i = 0; i < screens.size(); ++i) {
            const std::string keys = " (mode " + std::string(hercules ? "7" : "3") + ", keys " + mine[i]->Keys + ")";
            if (screens[i].Cells.empty()) {
                ADD_FAILURE() << "seed " << mine[i]->Seed << keys << ": no screen from DOSBox, which stopped in it (a "
                              << "viewer that does not end, or DOSBox past " << DifferentialSessionSeconds << " s); "
                              << screens.size() - i - 1 << " cases after it did not run";
                break;
            }
            const std::string difference = ScreenDifference(screens[i], mine[i]->Model->Pc);
            ++compared;
            if (!difference.empty()) ADD_FAILURE() << "seed " << mine[i]->Seed << keys << ": " << difference;
        }
    }
    std::printf("differential run: %d cases from seed %llu compared with DOSBox\n", compared,
                static_cast<unsigned long long>(firstSeed));
    EXPECT_GT(compared, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DosDifferential, ::testing::Range<uint64_t>(0, DifferentialBlocks),
                         [](const auto& info) {
                             const uint64_t first = FirstSeed() + info.param * BlockSize();
                             return "From" + std::to_string(first) + "To" + std::to_string(first + BlockSize() - 1);
                         });

}  // namespace
}  // namespace selfshow
