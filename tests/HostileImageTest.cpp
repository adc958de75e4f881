// Image files whose header fields, line table or layout record lie are
// refused with the broken invariant named; documents that fill the segment
// load and page.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "backends/dos/ViewerLayout.h"
#include "tests/TestFiles.h"
#include "tests/ViewerHarness.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/ImageFile.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

using testing::Bytes;

// A file as `selfshow build` writes it, and where its layout record says
// the fields are.
struct BuiltFile {
    std::vector<uint8_t> File;
    DosLayout Layout{};

    // Positions count from the start of the segment, while the file holds the image right behind
    // its MZ header: the image's first byte, at ImageOrigin, is file offset MzHeaderSize.
    static size_t At(uint16_t position) { return size_t{position} - ImageOrigin + MzHeaderSize; }
    uint16_t Word(uint16_t position) const { return testing::WordAt(File, At(position)); }
    void Put(uint16_t position, uint16_t value) { testing::PutWordAt(File, At(position), value); }
    // This and the next two give positions, not values: pass them to Word to read a field and to
    // Put to change it.
    uint16_t LengthField() const { return Layout.FieldsPosition; }
    uint16_t CountField() const { return static_cast<uint16_t>(Layout.FieldsPosition + 2); }
    uint16_t TableField() const { return static_cast<uint16_t>(Layout.FieldsPosition + 4); }
    // The table's position is read from the file on each call, so once a case has changed
    // TableField, Entry follows the changed value. Entries are words: entry 2 lies 4 bytes into
    // the table.
    uint16_t Entry(uint16_t i) const { return static_cast<uint16_t>(Word(TableField()) + 2 * i); }
};

// Failures here are reported with EXPECT, since gtest's ASSERT macros work only in functions
// returning void. The run therefore goes on with whatever was built.
BuiltFile Build(const std::string& source) {
    BuiltFile built;
    LoadedDocument document;
    std::string error;
    EXPECT_TRUE(ImageFromSource(Bytes(source), {}, document, error)) << error;
    EXPECT_TRUE(BuildDosExecutable(document, {}, built.File, error)) << error;
    // Rebuilds the segment as it stands once the program is loaded: zeros, with the file's
    // contents minus the header placed at ImageOrigin. RecordedLayout can then look up positions
    // in it directly.
    std::vector<uint8_t> segment(SegmentSize, 0);
    std::memcpy(segment.data() + ImageOrigin, built.File.data() + MzHeaderSize, built.File.size() - MzHeaderSize);
    dos::LayoutRecord record{};
    EXPECT_TRUE(RecordedLayout(segment.data(), record, built.Layout));
    return built;
}

struct Lie {
    const char* Name;
    // A plain function pointer, so the lambdas in the table can capture nothing; all they work on
    // comes in through the file.
    void (*Apply)(BuiltFile& file);
    const char* Named;  // the broken invariant, as the message words it
};

const Lie Lies[] = {
    {"LineCountOneTooMany", [](BuiltFile& f) { f.Put(f.CountField(), static_cast<uint16_t>(f.Word(f.CountField()) + 1)); },
     "a line table entry does not match the text"},
    {"LineCountPastTheSegment", [](BuiltFile& f) { f.Put(f.CountField(), 0xFFFF); },
     "the image does not fit in its 64 KB segment"},
    {"LineCountTooFew", [](BuiltFile& f) { f.Put(f.CountField(), 2); }, "a line table entry does not match the text"},
    {"LineCountZero", [](BuiltFile& f) { f.Put(f.CountField(), 0); }, "the line table has no entries"},
    {"EntriesOutOfOrder",
     [](BuiltFile& f) {
         // Both entries are read before either is written. Reading the second one after the first
         // Put would write the same value back and leave no swap.
         const uint16_t first = f.Word(f.Entry(1)), second = f.Word(f.Entry(2));
         f.Put(f.Entry(1), second);
         f.Put(f.Entry(2), first);
     },
     "a line table entry does not match the text"},
    {"EntryOutsideTheFile", [](BuiltFile& f) { f.Put(f.Entry(1), 0xFFF0); }, "a line table entry does not match the text"},
    {"FirstEntryNotTheTextStart", [](BuiltFile& f) { f.Put(f.Entry(0), static_cast<uint16_t>(f.Word(f.Entry(0)) + 1)); },
     "a line table entry does not match the text"},
    {"TablePositionOutsideTheFile", [](BuiltFile& f) { f.Put(f.TableField(), 0xFFF0); },
     "the line table does not follow the text"},
    {"TablePositionInsideTheText", [](BuiltFile& f) { f.Put(f.TableField(), static_cast<uint16_t>(f.Layout.TextStart + 4)); },
     "the line table does not follow the text"},
    {"DocumentLengthTooLarge",
     [](BuiltFile& f) { f.Put(f.LengthField(), static_cast<uint16_t>(f.Word(f.LengthField()) + 2)); },
     "the line table does not follow the text"},
    {"DocumentLengthPastTheSegment", [](BuiltFile& f) { f.Put(f.LengthField(), 0xFFF0); },
     "the image does not fit in its 64 KB segment"},
    {"LengthAndTablePositionAgreeOnALie",  // two bytes short: the table is read from the text's last CR LF
     [](BuiltFile& f) {
         // Both fields move by the same two bytes, so the table still seems to follow the text.
         // Changing one alone would be caught by that check, and the comparison of the entries
         // would go untested.
         f.Put(f.LengthField(), static_cast<uint16_t>(f.Word(f.LengthField()) - 2));
         f.Put(f.TableField(), static_cast<uint16_t>(f.Word(f.TableField()) - 2));
     },
     "a line table entry does not match the text"},
    {"TextStartBehindTheFile", [](BuiltFile& f) { f.Put(dos::LayoutRecordPosition + 4, 0xFF00); },
     "its layout record names positions outside the image"},
};

class HostileImageTest : public ::testing::TestWithParam<Lie> {};

TEST_P(HostileImageTest, IsRefusedNamingTheBrokenInvariant) {
    // The table has one entry more than there are lines, so five here. Entries 1 and 2 exist for
    // the cases that alter them, and a count of 2 is too small without being zero.
    BuiltFile built = Build("first line\nsecond line\nthird line\nlast line\n");
    LoadedDocument untouched;
    std::string error;
    // The unaltered file has to load first; otherwise the refusal below could have a cause other
    // than the lie.
    ASSERT_TRUE(ImageFromFile(built.File, untouched, error)) << error;

    GetParam().Apply(built);
    LoadedDocument read;
    EXPECT_FALSE(ImageFromFile(built.File, read, error));
    EXPECT_NE(error.find(GetParam().Named), std::string::npos) << error;
}

// Gtest builds the test names from Name, which must therefore be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lies, HostileImageTest, ::testing::ValuesIn(Lies),
                         [](const auto& info) { return std::string(info.param.Name); });

// Numbered lines, then a last line cut so that the text with CR LF line
// ends and its table fill the segment from textStart exactly.
std::string FillingText(uint16_t textStart) {
    // The room is shared by the text, counted with CR LF ends, and the line table behind it.
    const size_t room = SegmentSize - textStart;
    constexpr size_t LastLineAtLeast = 100;
    std::string text;
    size_t used = 2;  // the table's first entry
    for (int line = 0;; ++line) {
        char row[48];
        const size_t length = static_cast<size_t>(std::snprintf(row, sizeof row, "line %05d of a full document\n", line));
        // A row is 30 characters with its LF, so it costs 33 bytes: 30, the CR and a two-byte
        // entry.
        const size_t cost = length + 1 + 2;  // the CR added, the table entry
        if (used + cost + LastLineAtLeast > room) break;
        text += row;
        used += cost;
    }
    // Takes up what is left: 5 for "LAST ", 2 for CR LF, 2 for the table entry, the rest in equal
    // signs. The loop stops with 100 to 132 bytes left, so the count is 91 to 123 and the unsigned
    // subtraction can't wrap.
    text += "LAST " + std::string(room - used - 5 - 2 - 2, '=') + "\n";
    return text;
}

// TopLine counts from 0 and the status line from 1: a topLine of 11 gives "Row=0012".
std::string RowField(int16_t topLine) {
    char field[16];
    std::snprintf(field, sizeof field, "Row=%04d", topLine + 1);
    return field;
}

TEST(FullSegment, LoadsThroughTheFileAndPages) {
    // The largest text that loads; the DOS viewer's text starts no later, so it builds.
    const std::string text = FillingText(DefaultTextStart);
    BuiltFile built = Build(text);
    LoadedDocument read;
    std::string error;
    ASSERT_TRUE(ImageFromFile(built.File, read, error)) << error;
    // The text was sized for DefaultTextStart but begins at DosViewerTextStart in the file, so the
    // table ends short of the segment's end by the difference.
    EXPECT_EQ(uint32_t{read.Doc.LineTablePosition} + 2u * read.Doc.LineCount,
              SegmentSize - (DefaultTextStart - DosViewerTextStart));

    // The document is moved into the run, so later checks go through run->Document and not read.
    // Enter turns the typed "last" into capitals, which occur only in the last line.
    const auto run = testing::Simulate(std::move(read), "PgDn Down End Right PgUp Up \"f\" \"last\" Enter");
    EXPECT_EQ(run->End, RunEnd::Idle);
    // LineCount includes the extra table entry, so the last line's index, counted from 0, is
    // LineCount - 2.
    const int16_t lastLine = static_cast<int16_t>(run->Document.Doc.LineCount - 2);
    EXPECT_EQ(run->State().TopLine, lastLine);  // the search found the last line
    EXPECT_EQ(run->Row(1).substr(0, 5), "LAST ");
}

TEST(FullSegment, OneByteMoreTakesTheLargeLayout) {
    std::string text = FillingText(DefaultTextStart);
    // The byte goes into the first line: the table keeps its size, the total passes the segment by
    // one, and the last line still begins with "LAST ".
    text.insert(text.begin(), 'x');
    LoadedDocument document;
    std::string error;
    ASSERT_TRUE(ImageFromSource(Bytes(text), {}, document, error)) << error;
    EXPECT_EQ(document.Doc.Layout, DocumentLayout::Large);
    const auto run = testing::Simulate(std::move(document), "End");
    EXPECT_EQ(run->Row(23).substr(0, 5), "LAST ");
    // In the large layout "Row=" begins at column 60, where the status line of a small document
    // has it at 63.
    EXPECT_EQ(run->Row(24).substr(60, 4), "Row=");
}

TEST(FullSegment, EndAndPagingKeepTheLastPageFull) {
    const std::string text = FillingText(DefaultTextStart);
    const auto run = testing::Simulate(text, "End PgDn Down");
    // There are LineCount - 1 lines and 23 text rows, so the last full page starts at LineCount -
    // 24. PgDn and Down after End must not move past it.
    const int16_t lastTop = static_cast<int16_t>(run->Document.Doc.LineCount - 24);
    EXPECT_EQ(run->State().TopLine, lastTop);
    EXPECT_EQ(run->Row(23).substr(0, 5), "LAST ");
    EXPECT_NE(run->Row(24).find(RowField(lastTop)), std::string::npos) << run->Row(24);
}

}  // namespace
}  // namespace selfshow
