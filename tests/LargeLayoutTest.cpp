// Documents past one segment: the layout an image takes by its size, the
// limits, the Large layout's invariants, and what the model shows of
// documents that cross each boundary at Home, End, a line-number jump and a
// search whose match crosses a 64 KB boundary.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>

#include "tests/LargeDocuments.h"
#include "tests/TestFiles.h"

namespace selfshow::testing {
namespace {

bool Build(const std::vector<uint8_t>& text, LoadedDocument& loaded, std::string& error,
           const BuildSettings& settings = {}) {
    return ImageFromCodePageText(text, settings, loaded, error);
}

std::vector<uint8_t> Repeated(size_t count, const std::string& piece) {
    std::vector<uint8_t> text;
    text.reserve(count * piece.size());
    for (size_t i = 0; i < count; ++i) text.insert(text.end(), piece.begin(), piece.end());
    return text;
}

// One line of `bytes` bytes, its CR LF included.
std::vector<uint8_t> OneLineOf(size_t bytes) {
    // bytes must be at least 2, because the subtraction is unsigned and would wrap below that.
    std::vector<uint8_t> text(bytes - 2, 'x');
    text.push_back(CR);
    text.push_back(LF);
    return text;
}

// The bytes that a Classic document's text and line table share. The cases below put the cost at
// the text, 2 bytes for each line and 2 more.
constexpr size_t ClassicRoom = SegmentSize - DefaultTextStart;

struct SizeCase {
    const char* Name;
    // A function rather than the bytes, so that a text exists only while its case runs; two of
    // them take 64 MB or more.
    std::vector<uint8_t> (*Text)();
    bool Loads;
    DocumentLayout Layout;
    const char* Refusal;  // part of the error when it does not load
};

TEST(LargeLayout, TheSizeDecidesTheLayoutAndTheLimitsAreNamed) {
    // One line of ClassicRoom - 4 bytes costs 2 + 2 more and fits exactly, so a further byte tips
    // it into Large. A line of 3 bytes costs 5 with its entry, and (ClassicRoom - 2) / 5 + 1 is
    // the smallest count that no longer fits. The line-limit cases hold only about 8 MB, so the
    // text limit cannot be what refuses them.
    const SizeCase cases[] = {
        {"text and table fill the Classic room", [] { return OneLineOf(ClassicRoom - 4); }, true,
         DocumentLayout::Classic, ""},
        {"one byte more", [] { return OneLineOf(ClassicRoom - 3); }, true, DocumentLayout::Large, ""},
        {"one line more", [] { return Repeated((ClassicRoom - 2) / 5 + 1, "x\r\n"); }, true, DocumentLayout::Large, ""},
        {"the most text", [] { return OneLineOf(LargestText); }, true, DocumentLayout::Large, ""},
        {"a byte past the most text", [] { return OneLineOf(LargestText + 1); }, false, DocumentLayout::Large,
         "document too large: 67,108,865 bytes of text; selfshow holds at most 67,108,864"},
        {"the most lines", [] { return Repeated(MostLines, "\r\n"); }, true, DocumentLayout::Large, ""},
        {"a line past the most lines", [] { return Repeated(MostLines + 1, "\r\n"); }, false, DocumentLayout::Large,
         "document too large: 4,194,305 lines; selfshow holds at most 4,194,304"},
    };
    for (const SizeCase& c : cases) {
        LoadedDocument loaded;
        std::string error;
        const bool loads = Build(c.Text(), loaded, error);
        ASSERT_EQ(loads, c.Loads) << c.Name << ": " << error;
        // A refused text has no image to look at, so the Layout given for it is not compared.
        if (!loads) {
            EXPECT_NE(error.find(c.Refusal), std::string::npos) << c.Name << ": " << error;
            continue;
        }
        EXPECT_EQ(loaded.Doc.Layout, c.Layout) << c.Name;
        EXPECT_EQ(ValidateImage(loaded.Doc).Fault, ImageFault::None) << c.Name;
    }
}

TEST(LargeLayout, TableEntriesAreOffsetsFromTheText) {
    LoadedDocument loaded;
    std::string error;
    std::vector<uint8_t> text = OneLineOf(ClassicRoom);
    const std::vector<uint8_t> more = Bytes("ab\r\n\r\n");
    text.insert(text.end(), more.begin(), more.end());
    ASSERT_TRUE(Build(text, loaded, error)) << error;
    const DocumentImage& doc = loaded.Doc;
    ASSERT_EQ(doc.Layout, DocumentLayout::Large);
    EXPECT_EQ(doc.TextStart, 0u);
    // Three lines end in CR LF, and a fourth entry stands for the end of the text, at ClassicRoom
    // + 6. Four entries of 4 bytes give the 16 bytes in the extent check below.
    EXPECT_EQ(doc.LineCount, 4u);
    EXPECT_EQ(doc.LineTablePosition, doc.DocumentLength);
    EXPECT_EQ(doc.Extent, doc.DocumentLength + 16);
    const uint32_t starts[] = {0, uint32_t(ClassicRoom), uint32_t(ClassicRoom + 4), uint32_t(ClassicRoom + 6)};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.LineStart(i), starts[i]) << i;
        const uint8_t* entry = doc.Segment + doc.LineTablePosition + 4 * i;
        // Puts the stored entry together byte by byte, low byte first, so that the table's format
        // is checked apart from LineStart.
        EXPECT_EQ(uint32_t(entry[0] | entry[1] << 8 | entry[2] << 16 | entry[3] << 24), starts[i]) << i;
    }
    // A read behind the image is a CR, so that no scan runs on.
    EXPECT_EQ(doc.Byte(doc.Extent), CR);
    // The largest 32-bit offset has to give the CR too; a bound check that adds to it would wrap
    // round.
    EXPECT_EQ(doc.Byte(0xFFFFFFFFu), CR);
}

// A Large image of three lines that each case then damages.
struct LargeDamage {
    const char* Name;
    void (*Apply)(uint8_t* bytes, DocumentImage& doc);
    ImageFault Expected;
};

TEST(LargeLayout, ValidateNamesTheBrokenInvariant) {
    // Entries take 4 bytes, so LineTablePosition + 4 is the low byte of the second one. Byte
    // ClassicRoom - 1 is the LF of the first line, and overwriting it leaves its CR alone. A count
    // of 0x40000000 times 4 is 0 in 32 bits, so a table size worked out that way would seem to
    // fit; the limit on lines has to catch it.
    const LargeDamage cases[] = {
        {"an entry one off", [](uint8_t* b, DocumentImage& d) { ++b[d.LineTablePosition + 4]; }, ImageFault::TableEntry},
        {"the first entry not 0", [](uint8_t* b, DocumentImage& d) { b[d.LineTablePosition] = 1; },
         ImageFault::TableEntry},
        {"a lone CR", [](uint8_t* b, DocumentImage&) { b[ClassicRoom - 1] = 'x'; }, ImageFault::LoneCarriageReturn},
        {"the table past the extent", [](uint8_t*, DocumentImage& d) { d.Extent -= 1; }, ImageFault::TooLarge},
        {"a count past the extent", [](uint8_t*, DocumentImage& d) { d.LineCount = 0x40000000; }, ImageFault::OverLimits},
        {"a text past the limit", [](uint8_t*, DocumentImage& d) { d.DocumentLength = LargestText + 1; },
         ImageFault::OverLimits},
        {"a text start past the extent", [](uint8_t*, DocumentImage& d) { d.TextStart = d.Extent + 1; },
         ImageFault::TooLarge},
        {"no entries", [](uint8_t*, DocumentImage& d) { d.LineCount = 0; }, ImageFault::NoLineTable},
    };
    for (const LargeDamage& c : cases) {
        // Built anew for each case, so that one damage does not hide behind another.
        LoadedDocument loaded;
        std::string error;
        std::vector<uint8_t> text = OneLineOf(ClassicRoom);
        const std::vector<uint8_t> more = Bytes("ab\r\n");
        text.insert(text.end(), more.begin(), more.end());
        ASSERT_TRUE(Build(text, loaded, error)) << error;
        c.Apply(loaded.Segment.get(), loaded.Doc);
        EXPECT_EQ(ValidateImage(loaded.Doc).Fault, c.Expected) << c.Name;
    }
}

TEST(LargeLayout, StatusLineHoldsSevenDigitsAndAShorterKeySummary) {
    // In the Large layout 60 cells of key summary, 11 of Row= with seven digits and 9 for the
    // column field make up the 80.
    const std::vector<uint8_t> large = OneLineOf(ClassicRoom);
    LoadedDocument loaded;
    std::string error;
    ASSERT_TRUE(Build(large, loaded, error)) << error;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.Settings.StatusLine), 80),
              "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18\x19\x1A\x1B,PgUp,PgDn,Home,End,Row=0000000,Col=000 ");

    // --status replaces the key summary: 60 cells here, 63 in the Classic layout.
    BuildSettings settings;
    // The 61 characters pass ParseStatus and are judged only in Build, by the layout the text
    // takes: the same settings fail with the large text and pass with 100 bytes.
    ASSERT_TRUE(ParseStatus(std::string(61, 's'), settings, error)) << error;
    EXPECT_FALSE(Build(large, loaded, error, settings));
    EXPECT_NE(error.find("--status: 61 characters"), std::string::npos) << error;
    EXPECT_TRUE(Build(OneLineOf(100), loaded, error, settings)) << error;
    ASSERT_TRUE(ParseStatus(std::string(60, 's'), settings, error)) << error;
    ASSERT_TRUE(Build(large, loaded, error, settings)) << error;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded.Settings.StatusLine), 71),
              std::string(60, 's') + "Row=0000000");
}

std::string Seven(uint32_t number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "Row=%07u", number);
    return digits;
}

// Each size at each step, the model's screen: the row figure and the rows
// that say the view is where the step puts it.
TEST(LargeLayout, ModelShowsHomeEndJumpAndSearchAcrossEachBoundary) {
    for (const LargeSize* size : {&PastTheSegment, &PastTheLineNumbers, &TheMostLines}) {
        SCOPED_TRACE(size->Name);
        const LargeDocument& big = NumberedDocument(size->Lines, size->Boundary);
        const DocumentImage& doc = big.Loaded.Doc;
        ASSERT_EQ(doc.Layout, DocumentLayout::Large);
        ASSERT_EQ(doc.RealLines(), size->Lines);
        const std::vector<BoundaryStep> steps = BoundarySteps(*size);
        std::string keys;
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE(steps[i].Name);
            // The keys add up and RunOn starts a new viewer each time, so the jump is checked
            // after End and Home have been replayed.
            keys += " " + steps[i].Keys;
            const auto run = RunOn(big.Loaded, keys);
            const int32_t top = run->View.State.TopLine;
            EXPECT_EQ(run->RowFigure(), Seven(static_cast<uint32_t>(top) + 1));
            if (i == 0) {
                EXPECT_EQ(top, int32_t(size->Lines) - 23);
                EXPECT_EQ(run->Trimmed(23), "line " + std::to_string(size->Lines - 1));
            } else if (i == 1) {
                EXPECT_EQ(top, 0);
                EXPECT_EQ(run->Trimmed(1), "line 0");
            } else if (i == 2) {
                // The target goes to row 1 even when it is the last line, as in TheMostLines; the
                // jump is not held back to the top of the last page.
                EXPECT_EQ(top, int32_t(size->JumpTo) - 1);
                EXPECT_EQ(run->Trimmed(1), "line " + std::to_string(size->JumpTo - 1));
            } else {
                // The marked line lies below the jump target in PastTheSegment (index 6,057
                // against 4,999) and above it in the other two sizes, so the search has to reach
                // it from either side.
                EXPECT_EQ(top, int32_t(big.QuetzalLine));
                EXPECT_EQ(run->Trimmed(1), "QUETZAL crosses");
            }
        }
    }
}

struct FieldCase {
    const char* Typed;
    int32_t TopLine;
};

TEST(LargeLayout, LineNumberFieldTakesSevenCells) {
    // Every run starts at the top, so 0 means that the view did not move. 70001 is refused
    // although the table has an entry there, for the end of the text after the last CR LF.
    const FieldCase cases[] = {
        {"0065537", 65536},
        {"      9", 8},         // the digit in the seventh cell
        {"65537123", 0},        // 6553712: the eighth digit finds no cell, and no such line
        {"70000", 69999},
        {"70001", 0},
    };
    const LargeDocument& big = NumberedDocument(PastTheLineNumbers.Lines, PastTheLineNumbers.Boundary);
    for (const FieldCase& c : cases) {
        const auto run = RunOn(big.Loaded, std::string("\"n\" \"") + c.Typed + "\" Enter");
        EXPECT_EQ(run->View.State.TopLine, c.TopLine) << c.Typed;
    }
}

// The Classic layout keeps four digits even past 9,999 lines: the Row
// figure shows the line number modulo 10,000, and N takes four digits.
TEST(LargeLayout, ClassicDocumentOfManyShortLinesKeepsFourDigits) {
    LoadedDocument loaded;
    std::string error;
    // 33,000 bytes of text and about 22,000 of table still fit one segment, so a count past 9,999
    // does not by itself make a document Large.
    ASSERT_TRUE(Build(Repeated(11000, "x\r\n"), loaded, error)) << error;
    ASSERT_EQ(loaded.Doc.Layout, DocumentLayout::Classic);
    // The last page starts at index 11,000 - 23 = 10,977, which the figure counts from 1 and cuts
    // to its last four digits.
    const auto end = RunOn(loaded, "End");
    EXPECT_EQ(end->Pc.RowText(24).substr(63, 8), "Row=0978");  // line 10,978
    const auto jump = RunOn(loaded, "\"n\" \"10500\" Enter");
    EXPECT_EQ(jump->View.State.TopLine, 1049);  // 1050: the fifth digit finds no cell
}

}  // namespace
}  // namespace selfshow::testing
