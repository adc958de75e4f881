// Text from a pipe: what each thing a terminal acts on becomes on the model
// PC's screen, bytes that are no text shown all the same, and a pipe read
// to its end or up to where the reader stops it.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "backends/screen/PcColours.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/PipedText.h"

namespace selfshow::testing {
namespace {

constexpr uint8_t Base = DefaultTextAttribute;  // white on blue
constexpr uint8_t Bold = (Base & 0xF0) | BoldForeground;
constexpr uint8_t Underlined = (Base & 0xF0) | UnderlineForeground;

std::unique_ptr<Run> ShownPiped(const std::string& piped, BuildSettings settings = {}, PipedKind* kind = nullptr) {
    LoadedDocument loaded;
    std::string error;
    EXPECT_TRUE(LoadPipedDocument(Bytes(piped), settings, loaded, error)) << error;
    if (kind) {
        ConvertedSource converted;
        *kind = ConvertPipedText(Bytes(piped), settings, converted);
    }
    return Simulate(std::move(loaded), "");
}

struct Cell {
    int Column;
    uint8_t Attribute;
};

struct PipedCase {
    const char* What;
    std::string Piped;
    std::vector<std::string> Rows;  // rows 1 on, as UTF-8, trailing blanks left out
    std::vector<Cell> Cells = {};   // attributes in row 1
};

const PipedCase PipedCases[] = {
    {"a tilde is a tilde: nothing starts a code", "a ~1E b ~~ ~/Q ~#1 ~{ ~\n", {"a ~1E b ~~ ~/Q ~#1 ~{ ~"},
     {{2, Base}, {4, Base}}},
    {"overstrike: twice struck bold, over or under an underscore underlined, another letter replaces",
     "X\bX _\bu v\b_ p\bq _\bB\bB\n", {"X u v q B"},
     {{0, Bold}, {1, Base}, {2, Underlined}, {4, Underlined}, {6, Base}, {8, Bold}}},
    {"man's bold word", "N\bNA\bAM\bME\bE\n", {"NAME"}, {{0, Bold}, {3, Bold}}},
    {"SGR colours as the ANSI art source takes them, defaults as the document's colour",
     "\x1b[31mr\x1b[0m \x1b[1;32;44mg\x1b[m \x1b[93;41my\x1b[39;49md\x1b[7mv\n", {"r g ydv"},
     {{0, 0x14}, {1, Base}, {2, 0x1A}, {4, 0x4E}, {5, Base}, {6, 0xF1}}},
    {"SGR bold and underline in the overstrike colours", "\x1b[1mb\x1b[22m \x1b[4mu\x1b[24m \x1b[1;4mx\x1b[0mp\n",
     {"b u xp"}, {{0, Bold}, {1, Base}, {2, Underlined}, {4, Bold}, {5, Base}}},
    {"other sequences pass unseen: a window title, a link, erase to the end, a character set",
     "\x1b]0;title\x07" "a\x1b]8;;http://x\x1b\\b\x1b[2Kc\x1b(Bd\x1b[?25le\n", {"abcde"}},
    {"an escape before a character beyond ASCII leaves the character whole", "a\x1b\xC3\xA9" "b\n", {"aéb"}},
    {"a carriage return goes back over the line; CR LF ends it", "progress 10%\rdone\r\nnext\n",
     {"doneress 10%", "next"}},
    {"tabs to every eighth column", "a\tb\tc\n", {"a       b       c"}},
    {"a line longer than the screen goes on on the next row", std::string(100, 'x') + "\n",
     {std::string(80, 'x'), std::string(20, 'x')}},
    {"characters of the code page, and the plain forms of those it lacks",
     "caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x98q\xE2\x80\x99 \xE2\x94\x8C\xE2\x95\x90\n", {"café - 'q' ┌═"}},
    {"glyphs whose bytes end lines take their nearest forms", "a \xE2\x99\xAA b \xE2\x97\x99 c\n", {"a  b ? c"}},
    {"the last line without a line end", "one\ntwo", {"one", "two"}},
    {"nothing: an empty document", "", {""}},
    {"bytes that are no text, as code page 437", std::string("a\0b~\xB0\xFF\r\nd\re\n", 12),
     {"a b~░\u00a0", "d?e"}},
};

TEST(PipedText, EachThingATerminalActsOnGivesItsScreen) {
    for (const PipedCase& c : PipedCases) {
        SCOPED_TRACE(c.What);
        const auto run = ShownPiped(c.Piped);
        for (size_t r = 0; r < c.Rows.size(); ++r) EXPECT_EQ(run->RowUtf8(static_cast<int>(r) + 1), c.Rows[r]) << "row " << r + 1;
        EXPECT_EQ(run->Trimmed(static_cast<int>(c.Rows.size()) + 1), "");
        for (const Cell& cell : c.Cells) EXPECT_EQ(run->Pc.AttrAt(1, cell.Column), cell.Attribute) << "column " << cell.Column;
    }
}

TEST(PipedText, BytesThatAreNoTextAreToldWhereTheyBegin) {
    const struct {
        std::string Piped;
        bool Binary;
        size_t At;
        bool Nul;
    } cases[] = {
        {"plain text \xE2\x94\x8C\n", false, 0, false},
        {std::string("ab\0", 3), true, 2, true},
        {"caf\xE9\n", true, 3, false},
        {"cut short \xE2\x94", true, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Piped);
        PipedKind kind;
        ShownPiped(c.Piped, {}, &kind);
        EXPECT_EQ(kind.Binary, c.Binary);
        if (!c.Binary) continue;
        EXPECT_EQ(kind.At, c.At);
        EXPECT_EQ(kind.Nul, c.Nul);
        const std::string note = DescribePipedKind(kind, Cp437);
        EXPECT_NE(note.find("byte " + std::to_string(c.At)), std::string::npos) << note;
        EXPECT_NE(note.find("code page 437"), std::string::npos) << note;
    }
}

// --encoding cp437 takes the bytes as the code page's: no byte of them is "not UTF-8".
TEST(PipedText, BytesOfANamedCodePageAreText) {
    BuildSettings settings;
    settings.Reading.Utf8 = false;
    PipedKind kind;
    const auto run = ShownPiped("\xB0\xB1 B\bB\n", settings, &kind);
    EXPECT_FALSE(kind.Binary);
    EXPECT_EQ(run->RowUtf8(1), "░▒ B");
    EXPECT_EQ(run->Pc.AttrAt(1, 3), Bold);
}

// A built file or an image piped in is shown as it is, and --from reads a source.
TEST(PipedText, AFormatNamedOrABuiltFileIsReadAsItIs) {
    BuildSettings asText;
    asText.Reading.From = SourceFormat::Text;
    const auto coded = ShownPiped("~1Ecoloured\n", asText);
    EXPECT_EQ(coded->RowUtf8(1), "coloured");
    EXPECT_EQ(coded->Pc.AttrAt(1, 0), 0x1E);
}

// Bit 7 of piped colours means what it would in ANSI art: a bright
// background when the text asks (SGR 100 to 107 without SGR 5, ESC [ ?33h) or
// --bright-backgrounds does, else blinking; the image records which.
TEST(PipedText, BitSevenMeansWhatTheTextAsks) {
    const struct {
        const char* What;
        std::string Piped;
        bool Given;
        uint8_t Colour;
        bool Bright;
    } cases[] = {
        {"SGR 101 alone", "\x1b[101mA\n", false, Base, true},
        {"SGR 5 alone blinks", "\x1b[5;41mA\n", false, Base, false},
        {"SGR 5 and 101 both: bit 7 blinks", "\x1b[5;41mA\x1b[0;101mB\n", false, Base, false},
        {"ESC [ ?33h", "\x1b[?33h\x1b[5;41mA\n", false, Base, true},
        {"ESC [ ?33h taken back by ?33l", "\x1b[?33h\x1b[?33l\x1b[101mA\n", false, Base, false},
        {"--bright-backgrounds", "\x1b[5;41mA\n", true, Base, true},
        {"a document colour with bit 7 asks for nothing", "\x1b[101mA\x1b[0mB\n", false, 0x9F, true},
        {"nor does it alone", "B\n", false, 0x9F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        BuildSettings settings;
        settings.BrightBackgrounds = c.Given;
        settings.Colour = c.Colour;
        LoadedDocument loaded;
        std::string error;
        ASSERT_TRUE(LoadPipedDocument(Bytes(c.Piped), settings, loaded, error)) << error;
        EXPECT_EQ(loaded.Settings.BrightBackgrounds(), c.Bright);
        const auto run = Simulate(std::move(loaded), "");
        EXPECT_EQ(run->Pc.AttrAt(1, 0) & BlinkBit, BlinkBit);  // the cell keeps bit 7 whichever it shows
        EXPECT_EQ(run->Pc.Blinking, !c.Bright);
    }
}

// A pipe held open: the terminal is told it has not ended and how much has
// come, and Enter there stops the reading; one that ends is read to its
// end, and one larger than the limit up to it.
TEST(PipedText, APipeIsReadToItsEndOrUntilTheReaderAsks) {
    int data[2], terminal[2];
    ASSERT_EQ(pipe(data), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, terminal), 0);  // the terminal's two sides
    ASSERT_EQ(write(data[1], "first line\n", 11), 11);
    std::string told;
    std::thread reader([&] {
        char buffer[512];
        while (told.find("11 bytes so far") == std::string::npos) {
            const ssize_t n = read(terminal[1], buffer, sizeof buffer);
            if (n <= 0) return;
            told.append(buffer, static_cast<size_t>(n));
        }
        (void)!write(terminal[1], "\n", 1);
    });
    PipeInput input;
    std::string error;
    ASSERT_TRUE(ReadPipe(data[0], terminal[0], 1 << 20, input, error)) << error;
    reader.join();
    EXPECT_NE(told.find("standard input has not ended"), std::string::npos) << told;
    EXPECT_FALSE(input.Ended);
    EXPECT_EQ(std::string(input.Bytes.begin(), input.Bytes.end()), "first line\n");

    ASSERT_EQ(write(data[1], "second\n", 7), 7);
    close(data[1]);
    ASSERT_TRUE(ReadPipe(data[0], terminal[0], 1 << 20, input, error)) << error;
    EXPECT_TRUE(input.Ended);
    EXPECT_EQ(std::string(input.Bytes.begin(), input.Bytes.end()), "second\n");
    close(data[0]);

    ASSERT_EQ(pipe(data), 0);
    ASSERT_EQ(write(data[1], "0123456789", 10), 10);
    close(data[1]);
    ASSERT_TRUE(ReadPipe(data[0], -1, 4, input, error)) << error;
    EXPECT_TRUE(input.Cut);
    EXPECT_EQ(std::string(input.Bytes.begin(), input.Bytes.end()), "0123");
    close(data[0]);
    close(terminal[0]);
    close(terminal[1]);
}

}  // namespace
}  // namespace selfshow::testing
