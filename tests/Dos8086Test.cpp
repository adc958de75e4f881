// The DOS viewer uses only 8086 instructions: statically, every instruction
// of its code regions; dynamically, every instruction it executes on test
// documents with keys that reach every subsystem, in an emulated CPU that
// stops at the first one an 8086 lacks, with the screen it leaves compared
// to the model's.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "backends/dos/ViewerLayout.h"
#include "backends/model/KeyScript.h"
#include "tests/TestFiles.h"
#include "tool/DocumentFile.h"
#include "tool/DosExecutable.h"

namespace selfshow {
namespace {

namespace fs = std::filesystem;

fs::path Tools() { return fs::path(SELFSHOW_8086_TOOLS); }

// The tools live beside the project, not in it: a checkout without that
// folder cannot run these checks (nasm's cpu 8086 still refuses every later
// instruction when the viewer is assembled).
bool NoSharedTools() { return !fs::is_directory(Tools()); }
constexpr char NoSharedToolsReason[] = "the 8086 checks need the shared tools beside the project (../shared/tools)";

using testing::CommandOutput;

struct DosFile {
    testing::ScratchFolder Folder;
    fs::path Path;
    DosFile(const std::string& name, const std::string& source) : Path(Folder.Path(name + ".EXE")) {
        LoadedDocument document;
        std::string error;
        EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), BuildSettings{}, document,
                                    error))
            << error;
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

const std::string Codes = "~4EA text in colour, ~1Cred~4E, a ~~ and a ~{ and a lone ~Z\n~#1Label one\n" + Numbered(30) +
                          "~#2Label two~/H{A title}~/F{Keys}\n" + Numbered(30) + "wide: " + std::string(150, '=') +
                          "|end\n";

TEST(Dos8086, ToolsArePresent) {
    if (NoSharedTools()) GTEST_SKIP() << NoSharedToolsReason;
    EXPECT_TRUE(fs::exists(Tools() / "check8086.py")) << "check8086.py not found (SELFSHOW_8086_TOOLS)";
    EXPECT_TRUE(fs::exists(Tools() / "trace8086.py")) << "trace8086.py not found (SELFSHOW_8086_TOOLS)";
}

TEST(Dos8086, EveryInstructionOfTheCodeIsAn8086One) {
    if (NoSharedTools()) GTEST_SKIP() << NoSharedToolsReason;
    const DosFile file("static", Codes);
    char ranges[64];
    std::snprintf(ranges, sizeof ranges, " --range 0x%X-0x%X --range 0x%X-0x%X", DosViewerEntryCode[0], DosViewerEntryCode[1],
                  DosViewerCode[0], DosViewerCode[1]);
    int status = -1;
    const std::string out =
        CommandOutput("/usr/bin/python3 " + (Tools() / "check8086.py").string() + " " + file.Path.string() + ranges, status);
    EXPECT_EQ(status, 0) << out;
}

struct TraceCase {
    const char* Name;
    std::string Source;
    const char* Keys;    // a key script of keys only, ending the viewer
    bool SameScreen;     // false where the tracer's DOS refuses what the model grants (files)
};

const TraceCase TraceCases[] = {
    {"PagingLabelsSideways", Codes, "PgDn PgDn Down Up End Home Right Right Left F1 F2 F2 Esc", true},
    {"SearchAndFieldEditing", Numbered(80),
     "\"f\" \"line 5\" Left Left Ins \"x\" Del Backspace Right Right Right Home \"ine 1\" Enter \"c\" Esc", true},
    {"GotoLineAndDirectVideo", Codes, "\"n42\" Enter \"s\" PgDn Down F2 End Left Home \"s\" Esc", true},
    {"WriteOut", Numbered(30), "\"t\" \"OUT.TXT\" Enter Space Esc", false},
    {"CommandAndPause", Numbered(30) + "~/X{echo hi}\n~/W" + Numbered(5), "PgDn Space Space Esc", true},
    {"TimedScrolling", Numbered(60), "Ctrl-S Ins Del Space Space Esc", true},
    {"DocumentCommands", "~/S~/Dgo\n" + Numbered(40) + "~/Q~/O~/N~/P~/R~/B~/Z~/T~/{line 3}\n", "Esc", true},
};

class Dos8086TraceTest : public ::testing::TestWithParam<TraceCase> {};

// Keys as the tracer takes them: scan:char in hex.
std::string TracerKeys(const char* script) {
    std::vector<ScriptKey> keys;
    std::string error;
    EXPECT_TRUE(ParseKeyScript(script, keys, error)) << error;
    std::string out;
    for (const ScriptKey& key : keys) {
        char pair[8];
        std::snprintf(pair, sizeof pair, "%02X:%02X ", key.Pressed.Scan, key.Pressed.Char);
        out += pair;
    }
    return out;
}

TEST_P(Dos8086TraceTest, ExecutesOnly8086Instructions) {
    if (NoSharedTools()) GTEST_SKIP() << NoSharedToolsReason;
    const TraceCase& c = GetParam();
    const DosFile file(c.Name, c.Source);
    std::string command = "/usr/bin/python3 " + (Tools() / "trace8086.py").string() + " " + file.Path.string() +
                          " --strict --keys '" + TracerKeys(c.Keys) + "'";
    if (c.SameScreen)
        command += std::string(" --simulate '") + c.Keys + "' --doc " + file.Path.string() + " --selfshow " + SELFSHOW_BINARY;
    int status = -1;
    const std::string out = CommandOutput(command + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("end exit"), std::string::npos) << out;
    EXPECT_NE(out.find("every executed instruction is an 8086 instruction"), std::string::npos) << out;
    if (c.SameScreen) {
        EXPECT_NE(out.find("screen equals the model's"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, Dos8086TraceTest, ::testing::ValuesIn(TraceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace selfshow
