// The DOS executable as a file: its header by the rules, the image's fields
// and line table, and reading such files back, ours and the fixed layout.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cstring>

#include "backends/dos/ViewerLayout.h"
#include "tests/FixedLayoutFile.h"
#include "tests/TestFiles.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/ImageFile.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {
namespace {

using testing::FixedLayoutFile;
using testing::PutWordAt;
using testing::WordAt;

// The file offset of a segment position.
constexpr size_t At(uint16_t position) { return testing::FileOffsetOf(position); }

// EXPECT_TRUE is used because a fatal ASSERT_ macro compiles only in a function returning void.
// After a failure the error text is reported and the caller still receives the document, so the
// checks that follow may fail as well.
LoadedDocument FromSource(const std::string& source, BuildSettings settings = {}) {
    LoadedDocument document;
    std::string error;
    EXPECT_TRUE(ImageFromSource(std::vector<uint8_t>(source.begin(), source.end()), settings, document, error))
        << error;
    return document;
}

// Runs the whole path from source bytes through ImageFromSource to the bytes of a DOS file. Tests
// that need the document to compare with call FromSource again with the same source and settings.
std::vector<uint8_t> Build(const std::string& source, BuildSettings settings = {}) {
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(BuildDosExecutable(FromSource(source, settings), {}, file, error)) << error;
    return file;
}

// Each line costs width + 2 bytes, so Lines(153, 41) gives 153 * 43 = 6,579 bytes. The letter
// changes from line to line and repeats after 26 lines.
std::string Lines(size_t count, size_t width) {
    std::string text;
    for (size_t i = 0; i < count; ++i) text += std::string(width, static_cast<char>('a' + i % 26)) + "\r\n";
    return text;
}

// Every text of the classic layout's capacity builds for DOS.
static_assert(DosViewerTextStart <= DefaultTextStart);

// The largest text that loads: LineCount 1 + lines, one line of filler.
std::string LargestText() {
    // With the 59,544 bytes the classic layout holds, this gives 59,538 letters, 2 bytes of CR LF
    // and 4 bytes of table: one entry for the line and one for the position after its LF.
    const size_t room = SegmentSize - DefaultTextStart;
    return std::string(room - 2 - 4, 'x') + "\r\n";  // text + two table entries fill the room exactly
}

// Name becomes the suffix of the generated test name, so it must be unique in the suite and hold
// only letters, digits or underscores.
struct HeaderCase {
    const char* Name;
    std::string Source;
};

class DosHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DosHeaderTest, FollowsTheRules) {
    const std::string& source = GetParam().Source;
    const std::vector<uint8_t> file = Build(source);
    const LoadedDocument document = FromSource(source);
    const size_t size = file.size();
    ASSERT_GT(size, size_t{MzHeaderSize});
    EXPECT_EQ(file[0], 'M');
    EXPECT_EQ(file[1], 'Z');
    EXPECT_EQ(WordAt(file, 0x06), 0);
    // The header size is counted in 16-byte paragraphs: 4 * 16 = 64 bytes, which must agree with
    // MzHeaderSize.
    EXPECT_EQ(WordAt(file, 0x08), 4);
    EXPECT_EQ(WordAt(file, 0x0C), 0xFFFF);
    // Segments in the header are relative to where the image is loaded, 10h paragraphs past the
    // program's prefix segment. FFF0h is -10h, so SS, and CS below, wrap back to that prefix, and
    // entry offset 100h is the first byte of the image.
    EXPECT_EQ(WordAt(file, 0x0E), 0xFFF0);
    EXPECT_EQ(WordAt(file, 0x10), 0xFFFE);
    EXPECT_EQ(WordAt(file, 0x12), 0);
    EXPECT_EQ(WordAt(file, 0x14), 0x100);
    EXPECT_EQ(WordAt(file, 0x16), 0xFFF0);
    EXPECT_EQ(WordAt(file, 0x18), 0x40);
    for (size_t i = 0x1A; i < MzHeaderSize; ++i) EXPECT_EQ(file[i], 0) << "header byte " << i;

    // The fields, the text at TextStart and the table derived from it, last in the file.
    dos::LayoutRecord record{};
    DosLayout layout{};
    // The image is copied to ImageOrigin in a buffer of a whole segment, so segment positions
    // index it directly, without the header offset that At adds for the file.
    std::vector<uint8_t> segment(SegmentSize, 0);
    std::memcpy(segment.data() + ImageOrigin, file.data() + MzHeaderSize, size - MzHeaderSize);
    ASSERT_TRUE(RecordedLayout(segment.data(), record, layout));
    EXPECT_EQ(record.TextStart, DosViewerTextStart);
    // The fields start with three words: text length at +0, number of table entries at +2 and
    // position of the table at +4.
    const uint16_t length = WordAt(file, At(layout.FieldsPosition));
    const uint16_t count = WordAt(file, At(layout.FieldsPosition) + 2);
    const uint16_t tablePosition = WordAt(file, At(layout.FieldsPosition) + 4);
    EXPECT_EQ(length, document.Doc.DocumentLength);
    EXPECT_EQ(tablePosition, record.TextStart + length);
    // Two bytes an entry must end exactly at the end of the file, so neither padding nor a missing
    // entry gets through.
    EXPECT_EQ(At(tablePosition) + 2u * count, size);
    EXPECT_EQ(0, std::memcmp(file.data() + At(record.TextStart), document.Doc.Segment + document.Doc.TextStart, length));
    // The table opens with the start of the text, and each LF adds the position after it. A final
    // CR LF therefore gives an entry equal to the table's own position, and an empty text still
    // has one entry.
    std::vector<uint16_t> expected{record.TextStart};
    for (uint16_t i = 0; i < length; ++i)
        if (file[At(record.TextStart) + i] == LF) expected.push_back(static_cast<uint16_t>(record.TextStart + i + 1));
    ASSERT_EQ(count, expected.size());
    for (uint16_t i = 0; i < count; ++i) EXPECT_EQ(WordAt(file, At(tablePosition) + 2u * i), expected[i]) << "entry " << i;

    // The notice ends in 1Ah inside its area; the text listing stops there.
    const auto notice = file.begin() + static_cast<long>(At(record.NoticePosition));
    const auto eof = std::find(notice, notice + record.NoticeSize, 0x1A);
    EXPECT_NE(eof, notice + record.NoticeSize);
}

INSTANTIATE_TEST_SUITE_P(Texts, DosHeaderTest,
                         ::testing::Values(HeaderCase{"Empty", ""}, HeaderCase{"OneLine", "one line\r\n"},
                                           HeaderCase{"Delivered", Lines(153, 41)},
                                           HeaderCase{"Largest", LargestText()}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A text whose file is exactly `fileSize` bytes: the header, the viewer up to
// its TextStart, then lines of 60 characters and a last one that takes the
// rest; each line costs its CR LF and a table entry, and the table one more.
std::string TextForFileSize(size_t fileSize) {
    // The last 2 bytes are the table entry that exists whatever the number of lines; the other
    // entries are charged to their lines.
    const size_t before = MzHeaderSize + (DosViewerTextStart - ImageOrigin) + 2;
    EXPECT_GT(fileSize, before + 64) << "the viewer has grown past the case's file size";
    if (fileSize <= before + 64) return "";
    size_t rest = fileSize - before;
    std::string text;
    // A full line takes 60 + 2 + 2 = 64 bytes. Stopping below 128 leaves 64 to 127 bytes for the
    // last line, so rest - 4 cannot wrap below zero and that line has 60 to 123 letters.
    while (rest >= 64 + 64) {
        text += std::string(60, 'w') + "\r\n";
        rest -= 64;
    }
    return text + std::string(rest - 4, 'z') + "\r\n";
}

// Files of known sizes and the size fields their headers must carry: bytes
// in the last page (0 when it is full), pages with a part page counted, and
// the paragraphs to add so that the load takes the whole 64 KB segment.
struct SizeCase {
    const char* Name;
    size_t FileSize;
    uint16_t LastPageBytes, Pages, MinimumExtra;
};

// For 16,385 bytes, 32 * 512 = 16,384 leaves 1 byte, hence 33 pages with 1 in the last. Without
// its 64-byte header the image is 16,321 bytes, rounded up to 1,021 paragraphs (3FDh), and 1000h -
// 3FDh = 0C03h. The last two cases both round to 41Ch paragraphs, so they share 0BE4h.
const SizeCase SizeCases[] = {
    {"ExactPageMultiple", 16384, 0, 32, 0x0C04},
    {"OneByteIntoAPage", 16385, 1, 33, 0x0C03},
    {"OneByteShortOfAPage", 16895, 511, 33, 0x0BE4},
    {"NextPageMultiple", 16896, 0, 33, 0x0BE4},
};

class DosHeaderSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DosHeaderSizeTest, CarriesTheSizeFields) {
    const SizeCase& c = GetParam();
    const std::vector<uint8_t> file = Build(TextForFileSize(c.FileSize));
    // The expected fields hold for this exact size only, so a wrong length stops the test before
    // they are compared.
    ASSERT_EQ(file.size(), c.FileSize);
    EXPECT_EQ(WordAt(file, 0x02), c.LastPageBytes);
    EXPECT_EQ(WordAt(file, 0x04), c.Pages);
    EXPECT_EQ(WordAt(file, 0x0A), c.MinimumExtra);
    LoadedDocument read;
    std::string error;
    EXPECT_TRUE(ImageFromFile(file, read, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Sizes, DosHeaderSizeTest, ::testing::ValuesIn(SizeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(DosExecutable, StoresTheSettings) {
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(ParseTitle("A title", settings, error));
    ASSERT_TRUE(ParseStatus("Keys here", settings, error));
    ASSERT_TRUE(ParseColourOption("4E", settings, error));
    const std::vector<uint8_t> file = Build("text\r\n", settings);
    LoadedDocument read;
    ASSERT_TRUE(ImageFromFile(file, read, error)) << error;
    // The stored lines are compared with those of a document made from the same settings, so the
    // test does not depend on how the title and status are laid out in them.
    const LoadedDocument built = FromSource("text\r\n", settings);
    EXPECT_EQ(read.Settings.TextAttribute, 0x4E);
    EXPECT_EQ(0, std::memcmp(read.Settings.HeaderLine, built.Settings.HeaderLine, HeaderLineSize));
    EXPECT_EQ(0, std::memcmp(read.Settings.StatusLine, built.Settings.StatusLine, StatusLineSize));
}

// Two separate builds must agree byte for byte; a time stamp or an uninitialised byte in the
// output would show up here.
TEST(DosExecutable, IsReproducible) { EXPECT_EQ(Build(Lines(40, 30)), Build(Lines(40, 30))); }

TEST(DosExecutable, WritesTheLargeLayoutOnlyForADocumentOfTheLargeLayout) {
    // One line whose stored bytes and two table entries take the 59,544
    // bytes the classic layout holds keeps the classic file; one byte more takes the large layout's, and reads back
    // as the same text of the Large layout.
    constexpr size_t Room = SegmentSize - DefaultTextStart;
    const struct {
        size_t Stored;
        const uint8_t (&Signature)[4];
        DocumentLayout Layout;
    } cases[] = {{Room, dos::LayoutSignature, DocumentLayout::Classic},
                 {Room + 1, dos::LargeLayoutSignature, DocumentLayout::Large}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The source ends in a bare LF but is stored with CR LF. For Stored = 59,544 that is
        // 59,538 letters + 2 + 4 bytes of table entries, the last size that stays classic.
        const std::string source = std::string(c.Stored - 4 - 2, 'x') + "\n";
        LoadedDocument document;
        std::string error;
        ASSERT_TRUE(ImageFromSource(testing::Bytes(source), BuildSettings{}, document, error)) << error;
        std::vector<uint8_t> file;
        ASSERT_TRUE(BuildDosExecutable(document, {}, file, error)) << error;
        // The record's position is a segment position, so ImageOrigin comes off and the header
        // size goes on to reach it in the file.
        EXPECT_EQ(0, std::memcmp(file.data() + MzHeaderSize + dos::LayoutRecordPosition - ImageOrigin, c.Signature, 4));
        LoadedDocument read;
        ASSERT_TRUE(ImageFromFile(file, read, error)) << error;
        EXPECT_EQ(read.Doc.Layout, c.Layout);
        EXPECT_EQ(StoredText(read), StoredText(document));
        EXPECT_EQ(0, std::memcmp(read.Settings.StatusLine, document.Settings.StatusLine, StatusLineSize));
    }
}

// A DOS file of the large layout that is not as the builder writes it is
// refused, naming what is wrong, never read in part.
TEST(ImageFile, RefusesADamagedFileOfTheLargeLayout) {
    // The 3,000 lines come to 139,890 bytes, more than twice what a 64 KB segment can address.
    std::vector<uint8_t> text;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = "line " + std::to_string(i) + " of a text too large for one segment\r\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    std::vector<uint8_t> built;
    std::string error;
    ASSERT_TRUE(BuildLargeDosExecutable(text, StoredSettings{}, 437, {}, built, error)) << error;
    LoadedDocument read;
    ASSERT_TRUE(ImageFromFile(built, read, error)) << error;
    EXPECT_EQ(read.Doc.Layout, DocumentLayout::Large);
    EXPECT_EQ(read.Doc.RealLines(), 3000u);

    // Finds the document fields through the little-endian word at offset 10 of the image, which
    // holds their segment position. The pointer returned goes into the vector's storage, so it
    // must be used before the file is resized.
    const auto fields = [&](std::vector<uint8_t>& file) {
        const uint16_t at = static_cast<uint16_t>(file[MzHeaderSize + 8 + 2] | file[MzHeaderSize + 8 + 3] << 8);
        return file.data() + MzHeaderSize + at - ImageOrigin;
    };
    // Damage is a std::function because some of the cases capture the fields helper, which a plain
    // function pointer cannot do.
    const struct {
        const char* Name;
        std::function<void(std::vector<uint8_t>&)> Damage;
        const char* Says;
    } cases[] = {
        {"cut short", [](std::vector<uint8_t>& f) { f.pop_back(); }, "do not place the text and its line table"},
        {"one byte more", [](std::vector<uint8_t>& f) { f.push_back(0); }, "do not place the text and its line table"},
        {"paragraphs", [&](std::vector<uint8_t>& f) { ++fields(f)[offsetof(dos::LargeDocumentFields, DocumentParagraphs)]; },
         "do not place the text and its line table"},
        {"text inside the viewer", [&](std::vector<uint8_t>& f) { fields(f)[offsetof(dos::LargeDocumentFields, TextPosition)] -= 16; },
         "do not place"},
        {"a table entry", [](std::vector<uint8_t>& f) { f[f.size() - 8] ^= 1; }, "entry"},
        {"a lone LF", [&](std::vector<uint8_t>& f) {
             const uint8_t* at = fields(f) + offsetof(dos::LargeDocumentFields, TextPosition);
             f[(at[0] | at[1] << 8 | at[2] << 16) + 3] = '\n';
         }, "LF"},
        {"minimum memory", [](std::vector<uint8_t>& f) { f[mz::MinimumExtra] = 1; }, "minimum extra memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case damages its own copy, so one fault cannot hide or cause the message expected
        // of another.
        std::vector<uint8_t> file = built;
        c.Damage(file);
        LoadedDocument damaged;
        EXPECT_FALSE(ImageFromFile(file, damaged, error));
        EXPECT_NE(error.find(c.Says), std::string::npos) << error;
    }
}

// A text of the given lines, each `width` bytes and its CR LF.
std::vector<uint8_t> LinesOf(size_t lines, size_t width) {
    std::vector<uint8_t> text;
    for (size_t i = 0; i < lines; ++i) {
        text.insert(text.end(), width, 'a' + i % 26);
        text.push_back('\r');
        text.push_back('\n');
    }
    return text;
}

TEST(DosExecutable, RefusesALargeDocumentNoPcHoldsOrALineTheViewerCannotReach) {
    // 10,000 lines of 66 bytes are 660,000 bytes, above the 655,360 of 640 KB before the viewer is
    // even counted. The second text is a single line one byte over the limit.
    const struct {
        const char* Name;
        std::vector<uint8_t> Text;
        const char* Figure;
    } cases[] = {
        {"past conventional memory", LinesOf(10'000, 64), "a PC has at most 640 KB"},
        {"a line too long", LinesOf(1, dos::LongestLargeLine + 1), "lines of at most 65519 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> file;
        std::string error;
        EXPECT_FALSE(BuildLargeDosExecutable(c.Text, StoredSettings{}, 437, {}, file, error));
        EXPECT_NE(error.find(c.Figure), std::string::npos) << error;
        // A refusal must leave the output empty, so a caller cannot write out a partial file.
        EXPECT_TRUE(file.empty());
    }
    std::vector<uint8_t> file;
    std::string error;
    // The same line without the extra byte must build, which pins the limit from both sides.
    EXPECT_TRUE(BuildLargeDosExecutable(LinesOf(1, dos::LongestLargeLine), StoredSettings{}, 437, {}, file, error))
        << error;
}

TEST(ImageFile, ReadsTheFixedLayout) {
    const std::vector<uint8_t> file = FixedLayoutFile("first\r\nsecond\r\n", 0x1E);
    LoadedDocument read;
    std::string error;
    ASSERT_TRUE(ImageFromFile(file, read, error)) << error;
    EXPECT_EQ(read.Doc.TextStart, 0x1768);
    // "first" and "second" with their CR LF take 7 + 8 = 15 bytes. The line count is 3 because the
    // position after the last LF counts too, and the second line starts at +7.
    EXPECT_EQ(read.Doc.DocumentLength, 15);
    EXPECT_EQ(read.Doc.LineCount, 3);
    EXPECT_EQ(read.Doc.LineStart(1), 0x1768 + 7);
    EXPECT_EQ(read.Settings.TextAttribute, 0x1E);
    EXPECT_EQ(read.Settings.StatusLine[0], 'S');
    EXPECT_EQ(0, std::memcmp(read.Settings.HeaderLine + 16, "Fixed title", 11));

    // Rebuilt in our layout, the text and settings carry over.
    std::vector<uint8_t> rebuilt;
    ASSERT_TRUE(BuildDosExecutable(read, {}, rebuilt, error)) << error;
    LoadedDocument again;
    ASSERT_TRUE(ImageFromFile(rebuilt, again, error)) << error;
    EXPECT_EQ(again.Doc.DocumentLength, 15);
    EXPECT_EQ(again.Settings.TextAttribute, 0x1E);
}

struct Corruption {
    const char* Name;
    // A plain function pointer is enough here, since the lambdas in the table capture nothing.
    void (*Apply)(std::vector<uint8_t>& file);
    const char* Expected;  // part of the message
};

// The offsets fit the text "first, second" of the fixture. Byte 6 of the text is the first LF, so
// replacing it strands a CR. The table belongs at 1768h + 15 = 1777h, not 1770h. The word 4 bytes
// from the end is the second of three entries, 176Fh, so 1770h is wrong by one.
const Corruption Corruptions[] = {
    {"Truncated", [](std::vector<uint8_t>& f) { f.resize(40); }, "64-byte header"},
    {"PageCount", [](std::vector<uint8_t>& f) { PutWordAt(f, 4, static_cast<uint16_t>(WordAt(f, 4) + 1)); },
     "page counts"},
    {"Relocations", [](std::vector<uint8_t>& f) { PutWordAt(f, 6, 1); }, "relocations"},
    {"CodeSegment", [](std::vector<uint8_t>& f) { PutWordAt(f, 0x16, 0); }, "FFF0h"},
    {"Entry", [](std::vector<uint8_t>& f) { PutWordAt(f, 0x14, 0); }, "entry"},
    {"MinimumExtra", [](std::vector<uint8_t>& f) { PutWordAt(f, 0x0A, 0); }, "1000h"},
    {"LoneCr", [](std::vector<uint8_t>& f) { f[At(0x1768) + 6] = 'x'; }, "CR without its LF"},
    {"TablePosition", [](std::vector<uint8_t>& f) { PutWordAt(f, At(0x11D7) + 4, 0x1770); }, "does not follow"},
    {"TableEntry", [](std::vector<uint8_t>& f) { PutWordAt(f, f.size() - 4, 0x1770); }, "does not match"},
    {"TrailingBytes",
     [](std::vector<uint8_t>& f) {
         // The header is written anew for the longer file so that its size fields agree with it;
         // the 16 bytes after the table are then the only fault left to report.
         f.insert(f.end(), 16, 0);
         uint8_t header[MzHeaderSize];
         WriteMzHeader(f.size() - MzHeaderSize, header);
         std::memcpy(f.data(), header, MzHeaderSize);
     },
     "last thing in the file"},
};

class ImageFileFaultTest : public ::testing::TestWithParam<Corruption> {};

TEST_P(ImageFileFaultTest, IsRefusedWithAClearMessage) {
    std::vector<uint8_t> file = FixedLayoutFile("first\r\nsecond\r\n", 0x1F);
    GetParam().Apply(file);
    LoadedDocument read;
    std::string error;
    EXPECT_FALSE(ImageFromFile(file, read, error));
    // Matching part of the message shows that the file was refused for the fault put in, not for
    // some other reason.
    EXPECT_NE(error.find(GetParam().Expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Faults, ImageFileFaultTest, ::testing::ValuesIn(Corruptions),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace selfshow
