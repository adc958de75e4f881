// The document image: building it from a source text, deriving its line
// table, and refusing images that break an invariant.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/TestFiles.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/TextReading.h"

namespace selfshow {
namespace {

using testing::Bytes;

// Takes DocumentLength bytes from TextStart rather than stopping at a zero byte, so the line table
// that follows the text is left out.
std::string TextOf(const LoadedDocument& d) {
    return std::string(reinterpret_cast<const char*>(d.Segment.get() + d.Doc.TextStart), d.Doc.DocumentLength);
}

struct NormaliseCase {
    const char* Source;
    const char* Text;
};

// A last line without an end gains one, and an existing CR LF is not doubled. The empty source
// stays empty instead of becoming one blank line. Each result must also pass ValidateImage.
TEST(SourceText, LineEndsBecomeCrLf) {
    const NormaliseCase cases[] = {
        {"", ""},
        {"a", "a\r\n"},
        {"a\n", "a\r\n"},
        {"a\r\nb", "a\r\nb\r\n"},
        {"a\nb\r\n\n", "a\r\nb\r\n\r\n"},
    };
    for (const NormaliseCase& c : cases) {
        LoadedDocument d;
        std::string error;
        ASSERT_TRUE(ImageFromSource(Bytes(c.Source), {}, d, error)) << c.Source;
        EXPECT_EQ(TextOf(d), c.Text) << c.Source;
        EXPECT_EQ(ValidateImage(d.Doc).Fault, ImageFault::None);
    }
}

TEST(SourceText, LoneCarriageReturnIsRefusedWithItsLine) {
    LoadedDocument d;
    std::string error;
    EXPECT_FALSE(ImageFromSource(Bytes("one\ntwo\rthree\n"), {}, d, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

TEST(SourceText, IsReadAsTheEncodingAndTabsSay) {
    struct ReadCase {
        const char* Name;
        std::string Source;
        TextReading Reading;
        std::string Stored;  // empty: refused
    };
    // The first member says whether the source is UTF-8, the second is the tab width, where 0
    // leaves tabs in the text. A default TextReading, the {} in the cases, reads UTF-8 with stops
    // of 8.
    const TextReading cp437{false, 8}, raw{false, 0}, fours{true, 4};
    const ReadCase cases[] = {
        {"UTF-8 to code page 437", "\xE2\x96\x91\xE2\x96\x88\n", {}, "\xB0\xDB\r\n"},  // ░█
        {"a byte-order mark is skipped", "\xEF\xBB\xBF" "ab\n", {}, "ab\r\n"},
        {"and with cp437 too", "\xEF\xBB\xBF\xB0\n", cp437, "\xB0\r\n"},
        {"not UTF-8 is refused by default", "\xB0\xB1\n", {}, ""},
        {"cp437 takes the bytes", "\xB0\xB1\n", cp437, "\xB0\xB1\r\n"},
        {"tabs to stops of 8", "a\tb\n\tc\n", {}, "a       b\r\n        c\r\n"},
        {"tabs to stops of 4", "ab\tc\n", fours, "ab  c\r\n"},
        {"tabs kept", "\xB0\t\n", raw, "\xB0\t\r\n"},
    };
    for (const ReadCase& c : cases) {
        BuildSettings settings;
        settings.Reading = c.Reading;
        LoadedDocument d;
        std::string error;
        const bool read = ImageFromSource(Bytes(c.Source), settings, d, error);
        // An empty Stored stands for a refusal, so this table cannot hold a source that is read as
        // an empty document.
        EXPECT_EQ(read, !c.Stored.empty()) << c.Name << ": " << error;
        if (read) {
            EXPECT_EQ(TextOf(d), c.Stored) << c.Name;
        }
    }
}

TEST(LineTable, DerivedFromTheLineFeeds) {
    LoadedDocument d;
    std::string error;
    ASSERT_TRUE(ImageFromSource(Bytes("ab\n\ncd\n"), {}, d, error));
    const DocumentImage& doc = d.Doc;
    EXPECT_EQ(doc.LineCount, 4);
    EXPECT_EQ(doc.LineTablePosition, doc.TextStart + doc.DocumentLength);
    // The stored text is "ab", "" and "cd", each with CR LF: 4, 2 and 4 bytes. The lines start at
    // 0, 4 and 6, and the last entry, 10, is the end of the text. That end entry makes LineCount
    // one more than RealLines.
    const uint16_t starts[] = {0, 4, 6, 10};
    for (uint16_t i = 0; i < 4; ++i) EXPECT_EQ(doc.LineStart(i), doc.TextStart + starts[i]) << i;
    EXPECT_EQ(doc.RealLines(), 3);
}

// With no lines, only the end entry remains, and it equals TextStart because the length is 0.
TEST(LineTable, EmptyTextHasOneEntry) {
    LoadedDocument d;
    std::string error;
    ASSERT_TRUE(ImageFromSource({}, {}, d, error));
    EXPECT_EQ(d.Doc.DocumentLength, 0);
    EXPECT_EQ(d.Doc.LineCount, 1);
    EXPECT_EQ(d.Doc.LineStart(0), d.Doc.TextStart);
    EXPECT_EQ(ValidateImage(d.Doc).Fault, ImageFault::None);
}

// A valid image of "ab\r\ncd\r\n" that each case then damages.
struct Damage {
    const char* Name;
    void (*Apply)(uint8_t* segment, DocumentImage& doc);
    ImageFault Expected;
    // Wider than the 16-bit line starts because an oversized table is reported at its computed
    // end, 8 + 80000.
    uint32_t Position;  // relative to TextStart
};

TEST(ValidateImage, NamesTheBrokenInvariantAndItsPosition) {
    // Offsets in the undamaged text: CR at 2 and 6, LF at 3 and 7, table at 8 with two-byte
    // entries for 0, 4 and 8. Overwriting the LF at 3 leaves the CR at 2 alone, and the reverse
    // leaves the LF at 3, so the reported position is the surviving byte's.
    const Damage cases[] = {
        {"lone CR", [](uint8_t* s, DocumentImage& d) { s[d.TextStart + 3] = 'x'; }, ImageFault::LoneCarriageReturn, 2},
        {"lone LF", [](uint8_t* s, DocumentImage& d) { s[d.TextStart + 2] = 'x'; }, ImageFault::LoneLineFeed, 3},
        {"no final line end",
         [](uint8_t* s, DocumentImage& d) {
             // Both bytes of the final line end go: replacing just one would leave a lone CR or
             // LF, which is a different fault.
             s[d.TextStart + 6] = 'x';
             s[d.TextStart + 7] = 'y';
         },
         ImageFault::MissingFinalLineEnd, 7},
        {"table moved", [](uint8_t*, DocumentImage& d) { ++d.LineTablePosition; }, ImageFault::TablePosition, 9},
        {"entry out of order",
         [](uint8_t* s, DocumentImage& d) { s[d.LineTablePosition + 2] = static_cast<uint8_t>(s[d.LineTablePosition + 2] + 1); },
         ImageFault::TableEntry, 8 + 2},
        {"count too large", [](uint8_t*, DocumentImage& d) { d.LineCount = 40000; }, ImageFault::TooLarge,
         8 + 80000},
        {"count too small", [](uint8_t*, DocumentImage& d) { d.LineCount = 2; }, ImageFault::TableEntry, 8 + 4},
        {"no entries", [](uint8_t*, DocumentImage& d) { d.LineCount = 0; }, ImageFault::NoLineTable, 8},
    };
    for (const Damage& c : cases) {
        LoadedDocument d;
        std::string error;
        // Built anew for each case, so one case's damage cannot reach the next.
        ASSERT_TRUE(ImageFromSource(Bytes("ab\ncd\n"), {}, d, error));
        c.Apply(d.Segment.get(), d.Doc);
        const ImageCheck check = ValidateImage(d.Doc);
        EXPECT_EQ(check.Fault, c.Expected) << c.Name;
        EXPECT_EQ(check.Position, d.Doc.TextStart + c.Position) << c.Name;
    }
}

TEST(StoredSettings, TitleCentredAndStatusLineAsDelivered) {
    BuildSettings settings;
    std::string error;
    const std::string title(47, 'T');
    ASSERT_TRUE(ParseTitle(title, settings, error));
    LoadedDocument d;
    ASSERT_TRUE(ImageFromSource(Bytes("x\n"), settings, d, error));
    // 47 characters in 80 columns leave 33; half of that, rounded down, is 16, so the title fills
    // cells 16 to 62. The other cells hold 0, the 81st included.
    for (int i = 0; i < 81; ++i) EXPECT_EQ(d.Settings.HeaderLine[i], i >= 16 && i < 63 ? 'T' : 0) << i;
    const std::string status(reinterpret_cast<const char*>(d.Settings.StatusLine), 80);
    EXPECT_EQ(status,
              "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0000,Col=000 ");
    // The stored line is longer than the 80 columns of the row, and the rest is blanks.
    for (int i = 80; i < 119; ++i) EXPECT_EQ(d.Settings.StatusLine[i], ' ');
    EXPECT_EQ(d.Settings.TextAttribute, 0x1F);
}

TEST(StoredSettings, OptionErrors) {
    BuildSettings settings;
    std::string error;
    EXPECT_FALSE(ParseTitle(std::string(81, 'x'), settings, error));
    EXPECT_FALSE(ParseStatus(std::string(64, 'x'), settings, error));
    // 63 is the most a status text may have: in the delivered line above, "Row=" begins at column
    // 63.
    EXPECT_TRUE(ParseStatus(std::string(63, 'x'), settings, error));
    EXPECT_FALSE(ParseColourOption("1", settings, error));
    EXPECT_FALSE(ParseColourOption("G0", settings, error));
    // Two hex digits are needed, in either case: "1" is too short and G is no digit.
    EXPECT_TRUE(ParseColourOption("4e", settings, error));
    EXPECT_EQ(settings.Colour, 0x4E);
}

}  // namespace
}  // namespace selfshow
