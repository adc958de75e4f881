// A document can ask for bit 7 of an attribute to give the bright background
// instead of blinking: the setting is stored in every kind of built file and
// read back from there, files that do not ask are written as before, the
// viewer switches the PC's blinking off only for a document that asks (on
// again while a command runs and at its end), ANSI art asks by SAUCE's flag,
// ESC [ ?33h or bright backgrounds without blinking, and check, screenshot
// and the lint show colours as the document shows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "backends/dos/ImageLayout.h"
#include "backends/native/Payload.h"
#include "backends/screen/PcColours.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/DocumentInput.h"
#include "tool/lint/DocumentCheck.h"
#include "tool/lint/Lint.h"
#include "tool/preview/Screenshot.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow {
namespace {

using testing::CommandOutput;
using testing::ScratchFolder;

std::string Tool(const std::string& arguments, int& status) {
    return CommandOutput(std::string(SELFSHOW_BINARY) + " " + arguments + " 2>&1", status);
}

// Text and line table past what one segment holds: the Large layout.
std::string LargeText() {
    std::string text;
    for (int i = 0; text.size() < 70000; ++i) text += "~F1line " + std::to_string(i) + " on a bright white background\n";
    return text;
}

struct StoredCase {
    const char* Name;
    const char* Target;
    const char* File;
    bool Large;
    int Grows;  // bytes the file that asks has more: a payload's flag byte; -1 where packing hides it
};
const StoredCase StoredCases[] = {
    {"Dos", "dos", "doc.EXE", false, 0},           {"DosLarge", "dos", "doc.EXE", true, 0},
    {"Native", "native", "doc", false, 1},         {"NativeLarge", "native", "doc", true, 1},
    {"Windows", "windows", "doc.exe", false, 1},   {"DosWindows", "dos+windows", "doc.EXE", false, -1},
    {"Page", "html", "doc.html", false, -1},       {"PageLarge", "html", "doc.html", true, -1},
};

class BrightBackgroundsStored : public ::testing::TestWithParam<StoredCase> {};

// Built with and without the setting: the file that asks reads back with it
// (the tool's readers, check's and extract's notes, the screenshot), the other
// without, and it is the file the build always wrote: the same size, and for
// DOS the record's unflagged form.
TEST_P(BrightBackgroundsStored, ReadsBackFromTheFileAndLeavesOtherFilesAsTheyWere) {
    const StoredCase& c = GetParam();
    const ScratchFolder folder;
    const std::string source = folder.Write("doc.txt", c.Large ? LargeText() : "~F1bright white~1F and blue\n");
    std::vector<uint8_t> files[2];
    for (const bool bright : {false, true}) {
        SCOPED_TRACE(bright ? "bright" : "blinking");
        int status = 0;
        const std::string out = Tool("build " + source + " --target " + c.Target + " -o " + folder.Path(c.File) +
                                         (bright ? " --bright-backgrounds" : ""),
                                     status);
        ASSERT_EQ(status, 0) << out;
        const std::string file = folder.Path(c.File);
        files[bright] = testing::ReadBytes(file);
        LoadedDocument loaded;
        std::string error;
        ASSERT_TRUE(LoadDocument(file, BuildSettings{}, loaded, error)) << error;
        EXPECT_EQ(loaded.Settings.BrightBackgrounds(), bright);
        const std::string checked = Tool("check " + file, status);
        EXPECT_EQ(checked.find("bright background in this document") != std::string::npos, bright) << checked;
        EXPECT_EQ(checked.find("the text after it blinks") != std::string::npos, !bright) << checked;
        const std::string extracted = Tool("extract " + file + " --plain", status);
        EXPECT_EQ(extracted.find("build the text with --bright-backgrounds") != std::string::npos, bright) << extracted;
        const std::string shown = Tool("screenshot " + file + " -o " + folder.Path("shot.ans"), status);
        ASSERT_EQ(status, 0) << shown;
        const std::string ansi = testing::ReadText(folder.Path("shot.ans"));
        EXPECT_EQ(ansi.find(";107m") != std::string::npos, bright);  // ~F1: bright white behind
        EXPECT_EQ(ansi.find("\x1b[0;5;") != std::string::npos, !bright);
    }
    if (c.Grows >= 0) {
        EXPECT_EQ(files[true].size(), files[false].size() + static_cast<size_t>(c.Grows));
    }
    if (std::string(c.Target).find("dos") == 0) {
        const uint8_t* record = files[false].data() + 64 + dos::LayoutRecordPosition - 0x100;
        EXPECT_EQ(std::memcmp(record, c.Large ? dos::LargeLayoutSignature : dos::LayoutSignature, 4), 0);
        record = files[true].data() + 64 + dos::LayoutRecordPosition - 0x100;
        EXPECT_EQ(std::memcmp(record, c.Large ? dos::FlaggedLargeLayoutSignature : dos::FlaggedLayoutSignature, 4), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, BrightBackgroundsStored, ::testing::ValuesIn(StoredCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// An image's setting holds for every reader; --bright-backgrounds adds it to
// an image that has none, as a rebuild of an older file would.
TEST(BrightBackgrounds, TheOptionAddsTheSettingToAnImage) {
    const ScratchFolder folder;
    const std::string source = folder.Write("doc.txt", "~F1x\n");
    int status = 0;
    Tool("build " + source + " --target dos -o " + folder.Path("doc.EXE"), status);
    ASSERT_EQ(status, 0);
    BuildSettings given;
    std::string error;
    ASSERT_TRUE(TakeDocumentOption("--bright-backgrounds", "", given, error)) << error;
    LoadedDocument loaded;
    ASSERT_TRUE(LoadDocument(folder.Path("doc.EXE"), given, loaded, error)) << error;
    EXPECT_TRUE(loaded.Settings.BrightBackgrounds());
    const std::string out = Tool("build " + folder.Path("doc.EXE") + " --bright-backgrounds --target native -o " +
                                     folder.Path("again"),
                                 status);
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(LoadDocument(folder.Path("again"), BuildSettings{}, loaded, error)) << error;
    EXPECT_TRUE(loaded.Settings.BrightBackgrounds());
}

// A payload's length tells its form, and a flag byte that is not there is
// not read: every length but the three forms' is refused.
TEST(BrightBackgrounds, APayloadsLengthTellsItsForm) {
    LoadedDocument loaded;
    std::string error;
    BuildSettings settings;
    settings.BrightBackgrounds = true;
    ASSERT_TRUE(ImageFromSource(testing::Bytes("a line\n"), settings, loaded, error)) << error;
    std::vector<uint8_t> payload(native::PayloadSize(loaded.Doc, loaded.Settings));
    native::WritePayload(loaded.Doc, loaded.Settings, 437, payload.data());
    std::vector<uint8_t> segment(SegmentSize);
    DocumentImage doc{};
    StoredSettings read{};
    uint16_t page = 0;
    ASSERT_EQ(native::UnpackStandalonePayload(payload.data(), payload.size(), segment.data(), doc, read, page),
              native::PayloadFault::None);
    EXPECT_EQ(read.DisplayFlags, BrightBackgroundsFlag);
    // One byte more in the header than any form has.
    const size_t length = payload.size() - native::TrailerSize;
    std::vector<uint8_t> longer(payload.begin(), payload.begin() + static_cast<long>(native::PayloadHeaderSize + 1));
    longer.push_back(0);
    longer.insert(longer.end(), payload.begin() + static_cast<long>(native::PayloadHeaderSize + 1),
                  payload.begin() + static_cast<long>(length));
    const uint32_t checksum = native::Crc32(longer.data(), longer.size());
    EXPECT_EQ(native::UnpackPayload(longer.data(), static_cast<uint32_t>(longer.size()), checksum, segment.data(), doc,
                                      read, page),
              native::PayloadFault::BadLayout);
}

// The viewer switches the PC's blinking off at start only for a document
// that asks, gives it back while a command runs, and at the end.
TEST(BrightBackgrounds, TheViewerSwitchesBlinkingOnlyForADocumentThatAsks) {
    const struct {
        const char* Name;
        bool Bright;
        const char* Keys;
        bool BlinkingAfter;
        uint32_t Switches;
    } cases[] = {
        {"asks, showing", true, "", false, 1},
        {"asks, after a command", true, "PgDn Space", false, 3},
        {"asks, ended", true, "Esc", true, 2},
        {"does not ask", false, "PgDn Space Esc", true, 0},
    };
    const std::string source = testing::NumberedLines(30) + "~/X{echo hi}\n" + testing::NumberedLines(5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        testing::RunOptions options;
        options.Settings.BrightBackgrounds = c.Bright;
        const auto run = testing::Simulate(source, c.Keys, options);
        EXPECT_EQ(run->Pc.Blinking, c.BlinkingAfter);
        EXPECT_EQ(run->Pc.BlinkingSwitches, c.Switches);
        for (const ProgramRun& program : run->Pc.Runs) EXPECT_TRUE(program.Blinking);
    }
}

// ANSI art asks for bright backgrounds by SAUCE's iCE colours flag, by
// ESC [ ?33h, or by bright backgrounds (SGR 100-107) where nothing blinks;
// SGR 5 keeps its blinking, and so does art that asks for both. check says
// which, in one note, and never that the art blinks when it does not.
std::string WithIceColours(const std::string& art) {
    std::string record(128, '\0');
    record.replace(0, 7, "SAUCE00");
    record[94] = 1;   // character data
    record[96] = 80;  // columns
    record[105] = 1;  // iCE colours
    return art + "\x1A" + record;
}

TEST(BrightBackgrounds, AnsiArtAsksForThemAsItSays) {
    const struct {
        const char* Name;
        std::string Art;
        bool Given;
        bool Bright;
        const char* Says;
    } cases[] = {
        {"SGR 5 blinks", "\x1B[5;41mAB", false, false, "2 cells have bit 7 set"},
        {"SGR 101 alone", "\x1B[101mAB", false, true, "its SGR 100 to 107"},
        {"both", "\x1B[5;41mA\x1B[0;101mB", false, false, "the art asks for both"},
        {"?33h", "\x1B[?33h\x1B[5;41mA", false, true, "its ESC [ ?33h"},
        {"?33h taken back", "\x1B[?33h\x1B[?33l\x1B[101mA", false, false, "shows blinking"},
        {"iCE colours", WithIceColours("\x1B[5;41mA"), false, true, "iCE colours flag"},
        {"given", "\x1B[5;41mA", true, true, "--bright-backgrounds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BuildSettings settings;
        settings.Reading.From = SourceFormat::Ansi;
        settings.BrightBackgrounds = c.Given;
        CheckedDocument checked = CheckDocument(testing::Bytes(c.Art), settings);
        ASSERT_TRUE(checked.Made);
        EXPECT_EQ(checked.Loaded.Settings.BrightBackgrounds(), c.Bright);
        size_t notes = 0;
        for (const Finding& f : checked.Findings) {
            notes += f.Message.find("bit 7") != std::string::npos;
            if (c.Bright) {
                EXPECT_EQ(f.Message.find("blinking on"), std::string::npos) << f.Message;
            }
        }
        EXPECT_EQ(notes, 1u);
        const bool said = std::any_of(checked.Findings.begin(), checked.Findings.end(),
                                      [&](const Finding& f) { return f.Message.find(c.Says) != std::string::npos; });
        EXPECT_TRUE(said) << c.Says;
        // The screen: bit 7 stays in the attribute whichever it shows.
        const auto run = testing::Simulate(std::move(checked.Loaded), "");
        EXPECT_EQ(run->Pc.AttrAt(1, 0) & BlinkBit, BlinkBit);
        EXPECT_EQ(run->Pc.Blinking, !c.Bright);
    }
}

// The lint reads a colour as the document shows it: with bright backgrounds
// no digit of 8 or more blinks, and the background has all four bits.
TEST(BrightBackgrounds, TheLintReadsColoursAsShown) {
    const struct {
        const char* Text;
        bool Bright;
        bool Blinks, Invisible;
    } cases[] = {
        {"~F7 x\r\n", false, true, true},  {"~F7 x\r\n", true, false, false},
        {"~FF x\r\n", true, false, true},  {"~77 x\r\n", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + (c.Bright ? " bright" : " blinking"));
        bool blinks = false, invisible = false;
        for (const Finding& f : LintText(testing::Bytes(c.Text), Cp437, c.Bright)) {
            blinks = blinks || f.Message.find("blinks") != std::string::npos;
            invisible = invisible || f.Message.find("invisible") != std::string::npos;
        }
        EXPECT_EQ(blinks, c.Blinks);
        EXPECT_EQ(invisible, c.Invisible);
    }
}

// A screenshot shows what the screen shows: with blinking off, bit 7 is the
// bright background in every format, and nothing blinks.
TEST(BrightBackgrounds, AScreenshotShowsTheBrightBackground) {
    CellScreen screen{};
    screen.Reset();
    screen.Cells[0] = Cell{' ', 0xC1};  // blue on light red, or on red blinking
    for (const bool blinking : {true, false}) {
        SCOPED_TRACE(blinking ? "blinking" : "bright");
        EXPECT_EQ(ScreenPixels(screen, Cp437, blinking)[0], blinking ? 4 : 12);
        const std::string ansi = ScreenAnsi(screen, Cp437, blinking);
        EXPECT_EQ(ansi.rfind(blinking ? "\x1b[0;5;34;41m" : "\x1b[0;34;101m", 0), 0u) << ansi;
        const std::string html = ScreenHtml(screen, Cp437, blinking);
        EXPECT_EQ(html.find("class=\"blink\"") != std::string::npos, blinking);
        EXPECT_EQ(html.find("background-color:#FF5555") != std::string::npos, !blinking);
    }
}

}  // namespace
}  // namespace selfshow
