// The DOS executable in DOSBox: keys go into the BIOS keyboard buffer before
// the viewer starts (PUTKEYS.COM), the screen is saved after it ends
// (DUMPSCR.COM), and every cell must equal the model's for the same file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "backends/model/KeyScript.h"
#include "backends/model/ModelPc.h"
#include "tool/DocumentFile.h"
#include "tool/DosExecutable.h"
#include "tool/WindowsExecutable.h"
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

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder for one DOSBox run, holding the document and the helpers.
struct DosFolder {
    fs::path Dir;
    explicit DosFolder(const std::string& name) {
        Dir = fs::temp_directory_path() / ("selfshow-dos-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        for (const char* helper : {"PUTKEYS.COM", "DUMPSCR.COM"})
            fs::copy_file(HelperDir() / helper, Dir / helper);
    }
    ~DosFolder() { fs::remove_all(Dir); }
};

struct DosScreen {
    std::vector<uint8_t> Cells;  // 4000 bytes: character, attribute
    uint8_t CursorRow = 0, CursorColumn = 0, Mode = 0;
};

// Runs VIEW.EXE in DOSBox after placing the keys; the screen it left.
DosScreen RunInDosBox(const DosFolder& folder, const std::vector<ScriptKey>& keys, bool hercules) {
    std::string putKeys = "PUTKEYS";
    for (const ScriptKey& key : keys) putKeys.append(1, ' ').append(Hex4(key.Pressed));
    std::ofstream(folder.Dir / "RUN.BAT") << "@echo off\r\n" << putKeys << "\r\nVIEW.EXE\r\nDUMPSCR SCREEN.BIN\r\nexit\r\n";
    std::ofstream(folder.Dir / "dosbox.conf")
        << "[dosbox]\nmachine=" << (hercules ? "hercules" : "svga_s3") << "\n[cpu]\ncycles=max\n"
        << "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\n[midi]\nmpu401=none\n";
    const std::string command = "cd '" + folder.Dir.string() +
                                "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 dosbox -conf dosbox.conf "
                                "-c 'mount c .' -c 'c:' -c 'RUN.BAT' -c 'exit' >dosbox.log 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "dosbox failed or timed out: " << command;
    DosScreen screen;
    const std::vector<uint8_t> dump = ReadBytes(folder.Dir / "SCREEN.BIN");
    if (dump.size() != ScreenBytes + 3) {
        ADD_FAILURE() << "no screen dump from DOSBox (" << dump.size() << " bytes)";
        return screen;
    }
    screen.Cells.assign(dump.begin(), dump.begin() + ScreenBytes);
    screen.CursorRow = dump[ScreenBytes];
    screen.CursorColumn = dump[ScreenBytes + 1];
    screen.Mode = dump[ScreenBytes + 2];
    return screen;
}

struct ModelRun {
    ModelPc Pc;
    LoadedDocument Document;
    Viewer View{};
};

// The model's run of the same file, as `selfshow simulate FILE --mode N` does it.
std::unique_ptr<ModelRun> RunOnModel(const fs::path& file, const std::vector<ScriptKey>& keys, uint8_t mode) {
    auto run = std::make_unique<ModelRun>();
    std::string error;
    EXPECT_TRUE(LoadDocument(file.string(), BuildSettings{}, run->Document, error)) << error;
    run->Pc.Keys = keys;
    run->Pc.VideoMode = mode;
    InitViewer(run->View, run->Pc, run->Document.Doc, run->Document.Settings);
    EXPECT_EQ(run->Pc.Run(run->View), RunEnd::Exit) << "the key script must end the viewer";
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

const ScreenCase ScreenCases[] = {
    {"PageAndLines", Long.c_str(), "PgDn PgDn Down Down Up Esc", nullptr},
    {"SidewaysAndEnd", Codes.c_str(), "End Right Right Left Esc", "Sideways"},
    {"LabelsAndTitle", Codes.c_str(), "F2 F1 Esc", "Labels"},
    {"Search", Long.c_str(), "\"f\" \"line 5\" Enter \"c\" Esc", nullptr},
    {"GotoLine", Long.c_str(), "\"n42\" Enter Esc", nullptr},
    {"DirectVideo", Codes.c_str(), "\"s\" PgDn Down F2 End Left Home Esc", "Direct"},
    {"DirectThenBack", Long.c_str(), "\"S\" PgDn \"S\" Down Esc", nullptr},
    {"Empty", "", "PgDn Esc", "Empty"},
};

// Builds VIEW.EXE in the folder from a source text.
fs::path BuildView(const DosFolder& folder, const ScreenCase& c) {
    BuildSettings settings;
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

void ExpectSameScreen(const DosScreen& dos, const ModelPc& model) {
    ASSERT_EQ(dos.Cells.size(), ScreenBytes);
    int differing = 0;
    for (int row = 0; row < ScreenRows; ++row)
        for (int column = 0; column < ScreenColumns; ++column) {
            const size_t at = (row * 80 + column) * 2;
            const bool same = dos.Cells[at] == model.CharAt(row, column) && dos.Cells[at + 1] == model.AttrAt(row, column);
            if (!same && ++differing <= 5)
                ADD_FAILURE() << "cell " << row << "," << column << ": DOSBox " << int(dos.Cells[at]) << "/"
                              << int(dos.Cells[at + 1]) << ", model " << int(model.CharAt(row, column)) << "/"
                              << int(model.AttrAt(row, column));
        }
    EXPECT_EQ(differing, 0) << "cells differ";
    EXPECT_EQ(dos.CursorRow, model.Cursor().Row);
    EXPECT_EQ(dos.CursorColumn, model.Cursor().Column);
}

class DosScreenTest : public ::testing::TestWithParam<std::tuple<ScreenCase, bool>> {};

TEST(DosBox, IsInstalled) {
    // The DOSBox tests fail rather than skip when it is missing: CI installs it.
    EXPECT_EQ(std::system("command -v dosbox >/dev/null"), 0) << "dosbox is not installed (Debian package dosbox)";
    EXPECT_TRUE(fs::exists(HelperDir() / "PUTKEYS.COM"));
    EXPECT_TRUE(fs::exists(HelperDir() / "DUMPSCR.COM"));
}

// The case in DOSBox and on the model, with the two screens compared cell for cell.
struct BothRuns {
    DosScreen Dos;
    std::unique_ptr<ModelRun> Model;
};

BothRuns RunBothAndCompare(const DosFolder& folder, const ScreenCase& c, bool hercules) {
    const fs::path view = BuildView(folder, c);
    const std::vector<ScriptKey> keys = Keys(c.Keys);
    BothRuns runs{RunInDosBox(folder, keys, hercules), RunOnModel(view, keys, hercules ? 7 : 3)};
    ExpectSameScreen(runs.Dos, runs.Model->Pc);
    return runs;
}

TEST_P(DosScreenTest, CellsEqualTheModel) {
    const auto& [c, hercules] = GetParam();
    DosFolder folder(std::string(c.Name) + (hercules ? "-mono" : "-colour"));
    const BothRuns runs = RunBothAndCompare(folder, c, hercules);
    EXPECT_EQ(runs.Dos.Mode, hercules ? 7 : 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, DosScreenTest,
                         ::testing::Combine(::testing::ValuesIn(ScreenCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "Mode7" : "Mode3");
                         });

// The one file for DOS and Windows: DOS loads only the DOS file in front of
// the PE, and runs it as the DOS file; the model reads it as the DOS file too.
TEST(DosViewer, TheFileForDosAndWindowsRunsItsDosViewer) {
    for (const ScreenCase& c : {ScreenCases[3], ScreenCases[5]}) {
        SCOPED_TRACE(c.Name);
        DosFolder folder(std::string("both-") + c.Name);
        const fs::path view = BuildView(folder, c);
        std::vector<uint8_t> both;
        std::string error;
        ASSERT_TRUE(BuildDosWindowsExecutable(ReadBytes(view), WindowsCpu::I686, both, error)) << error;
        WriteBytes(view, both);
        const std::vector<ScriptKey> keys = Keys(c.Keys);
        ExpectSameScreen(RunInDosBox(folder, keys, false), RunOnModel(view, keys, 3)->Pc);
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
    DosFolder folder(c.Name);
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
    DosFolder folder(c.Name);
    const BothRuns runs = RunBothAndCompare(folder, c, false);
    const auto& model = runs.Model;
    ASSERT_EQ(model->Pc.Runs.size(), 1u);

    const std::vector<uint8_t> made = HostFile(folder, "MADE.TXT");
    EXPECT_EQ(std::string(made.begin(), made.end()).substr(0, 18), "made by the viewer");
}

}  // namespace
}  // namespace selfshow
