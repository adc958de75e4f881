/*
 * Makes DOS executables by filling in a prebuilt viewer: notice, settings, code page tables and
 * document fields go where the viewer's layout record says, and an MZ header goes in front.
 * BuildDosExecutable writes a Classic document into the viewer's own segment and hands any other
 * to BuildLargeDosExecutable, which puts text and line table behind the viewer in the file. Both
 * work in a buffer whose index is the offset in the segment, and copy it out from ImageOrigin on.
 * WriteDosNotice and DosFreeMemoryNeeded find their way through a finished file by the same
 * record.
 */
#include "tool/files/DosExecutable.h"

#include <algorithm>
#include <cstring>

#include "backends/dos/MzHeader.h"
#include "backends/dos/ViewerLayout.h"

namespace selfshow {

namespace {

constexpr char RightsLine[] = "Copyright (C) 2025 the selfshow developers";
constexpr char ClosingSentence[] = "To read this document, run this file from the DOS prompt.";
constexpr uint8_t EndOfListing = 0x1A;  // a text listing of the file stops here

// Low byte first, as the 8086 reads a word: 1234h is stored as 34h 12h.
void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// The viewer's tables of what its fields take and how its search folds from
// 80h on, for the document's code page (the image holds code page 437's).
// capitalsAt and typedAt: where the viewer of the layout holds them.
void WriteCodePageTables(uint16_t codePage, std::vector<uint8_t>& segment, uint16_t capitalsAt, uint16_t typedAt) {
    const int index = CodePageIndex(codePage);
    // The table's first entry is for byte 80h, so the capital of E1h goes to capitalsAt + 61h.
    for (int b = 0x80; b < 0x100; ++b) segment[capitalsAt + b - 0x80] = CapitalIn(index, static_cast<uint8_t>(b));
    for (int g = 0; g < UpperFieldGroups; ++g) segment[typedAt + g] = UpperFieldBits(index, g);
}

// A document with display flags takes the flagged form of its layout's
// record; one without keeps the form it always had.
void WriteDisplayFlags(uint8_t flags, DocumentLayout layout, std::vector<uint8_t>& segment) {
    if (!flags) return;
    // A reference to the array, not a pointer, so that sizeof below gives the four bytes to copy.
    const uint8_t(&signature)[4] =
        layout == DocumentLayout::Classic ? dos::FlaggedLayoutSignature : dos::FlaggedLargeLayoutSignature;
    std::memcpy(segment.data() + dos::LayoutRecordPosition, signature, sizeof signature);
    PutWord(segment.data() + dos::LayoutFlagsPosition, flags);
}

void AppendLine(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(CR);
    out.push_back(LF);
}

}  // namespace

// The record holds one position for all the settings, and the two lines are found from it by
// StoredSettings' offsets, so the viewer has to keep its settings in that struct's form. On false,
// layout is left as it was.
bool RecordedLayout(const uint8_t* segment, dos::LayoutRecord& record, DosLayout& layout) {
    if (!dos::ReadLayoutRecord(segment, record)) return false;
    // StoredSettings: TextAttribute, then StatusLine and HeaderLine as declared.
    layout = DosLayout{record.TextStart, record.SettingsPosition,
                       static_cast<uint16_t>(record.SettingsPosition + offsetof(StoredSettings, StatusLine)),
                       static_cast<uint16_t>(record.SettingsPosition + offsetof(StoredSettings, HeaderLine)),
                       record.FieldsPosition};
    return true;
}

bool NoticeText(const std::vector<std::vector<uint8_t>>& documentNotice, size_t room, std::vector<uint8_t>& notice,
                std::string& error) {
    notice.clear();
    AppendLine(notice, std::string("selfshow ") + ToolVersion + ", self-displaying document");
    AppendLine(notice, RightsLine);
    for (const std::vector<uint8_t>& line : documentNotice) {
        notice.insert(notice.end(), line.begin(), line.end());
        notice.push_back(CR);
        notice.push_back(LF);
    }
    // A lone LF is enough for the blank row, as the CR LF before it has already returned to the
    // left edge.
    notice.push_back(LF);
    AppendLine(notice, ClosingSentence);
    notice.push_back(EndOfListing);
    // The size includes the end mark. The room is a fixed area inside the viewer, and a longer
    // notice would run over what follows it. On false, notice still holds the text that is too
    // long and must not be copied.
    if (notice.size() > room) {
        error = "the notice takes " + std::to_string(notice.size()) + " bytes; the viewer has room for " +
                std::to_string(room);
        return false;
    }
    return true;
}

void WriteMzHeader(size_t imageSize, uint8_t (&header)[MzHeaderSize], bool wholeSegment) {
    using namespace mz;
    const size_t fileSize = HeaderSize + imageSize;
    // Rounded up, so that a last partial paragraph counts: 1000 bytes make 63 paragraphs.
    const uint16_t loadParagraphs = static_cast<uint16_t>((imageSize + 15) / 16);
    // Header fields not set below, such as the checksum and the overlay number, stay zero.
    std::memset(header, 0, sizeof header);
    header[Signature] = 'M';
    header[Signature + 1] = 'Z';
    PutWord(header, LastPageBytes, LastPageBytesOf(fileSize));
    PutWord(header, Pages, PagesOf(fileSize));
    PutWord(header, Relocations, 0);
    PutWord(header, HeaderParagraphs, HeaderSize / 16);
    // With wholeSegment the minimum makes up the difference between the image and
    // LoadParagraphsTotal, so DOS refuses to start the program with less memory than that. Without
    // it the header demands nothing beyond the image.
    PutWord(header, MinimumExtra, wholeSegment ? static_cast<uint16_t>(LoadParagraphsTotal - loadParagraphs) : 0);
    PutWord(header, MaximumExtra, MaximumExtraAll);
    PutWord(header, StackSegment, RelativePspSegment);
    PutWord(header, StackPointer, StackTop);
    // Entry at ImageOrigin, in the segment that also holds the stack, makes offsets at run time
    // equal to the indexes of the buffer the image was cut from.
    PutWord(header, EntryOffset, ImageOrigin);
    PutWord(header, CodeSegment, RelativePspSegment);
    PutWord(header, RelocationTable, HeaderSize);
}

bool BuildDosExecutable(const LoadedDocument& document, const std::vector<std::vector<uint8_t>>& documentNotice,
                        std::vector<uint8_t>& file, std::string& error) {
    if (!HasDosViewer()) {
        error = "this selfshow was built without the DOS viewer (install nasm, then build again)";
        return false;
    }
    std::vector<uint8_t> segment(SegmentSize, 0);
    std::memcpy(segment.data() + ImageOrigin, DosViewerImage, DosViewerImageSize);
    dos::LayoutRecord record{};
    DosLayout layout{};
    if (!RecordedLayout(segment.data(), record, layout)) {
        error = "the embedded DOS viewer has no layout record";
        return false;
    }

    // The text moves to the viewer's TextStart; its line table is derived again there.
    const DocumentImage& source = document.Doc;
    const uint32_t tableEntries = source.LineCount;
    // A Classic line table has two bytes an entry and follows the text: 1000 bytes in 20 lines end
    // at TextStart + 1040. The sum is taken in 32 bits so that a total beyond the segment shows as
    // too large and does not wrap.
    const uint32_t end = uint32_t{record.TextStart} + source.DocumentLength + 2 * tableEntries;
    // A document of the Large layout gets the DOS file of the large layout,
    // whose viewer shows the Row figure and the fields as that layout has them.
    if (source.Layout != DocumentLayout::Classic)
        return BuildLargeDosExecutable(StoredText(document), document.Settings, document.Page.Number, documentNotice,
                                       file, error);
    // Tested only after the large layout has had its turn, as the limit is that of the Classic
    // viewer. end is one past the last byte used, so a document may fill the segment exactly.
    if (end > SegmentSize) {
        error = "document too large: " + std::to_string(source.DocumentLength) + " bytes of text and " +
                std::to_string(tableEntries) + " line table entries need " +
                std::to_string(source.DocumentLength + 2 * tableEntries) + " bytes; the DOS viewer has room for " +
                std::to_string(SegmentSize - record.TextStart);
        return false;
    }
    std::memcpy(segment.data() + record.TextStart, source.Segment + source.TextStart, source.DocumentLength);
    // The two zeros are filled in by DeriveLineTable, which therefore has to run before the check
    // and before the document's fields are written.
    DocumentImage image{segment.data(), record.TextStart, source.DocumentLength, 0, 0};
    DeriveLineTable(segment.data(), image);
    const ImageCheck check = ValidateImage(image);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }

    std::vector<uint8_t> notice;
    if (!NoticeText(documentNotice, record.NoticeSize, notice, error)) return false;
    std::memcpy(segment.data() + record.NoticePosition, notice.data(), notice.size());

    const StoredSettings& settings = document.Settings;
    segment[layout.TextAttributePosition] = settings.TextAttribute;
    std::memcpy(segment.data() + layout.StatusLinePosition, settings.StatusLine, StatusLineSize);
    std::memcpy(segment.data() + layout.HeaderLinePosition, settings.HeaderLine, HeaderLineSize);
    // Three words in a row: text length, line count, line table position. They come from image and
    // not from source, whose table position belongs to another text start.
    PutWord(segment.data() + layout.FieldsPosition, image.DocumentLength);
    PutWord(segment.data() + layout.FieldsPosition + 2, image.LineCount);
    PutWord(segment.data() + layout.FieldsPosition + 4, image.LineTablePosition);
    PutWord(segment.data() + dos::LayoutCodePagePosition, document.Page.Number);
    WriteDisplayFlags(settings.DisplayFlags, DocumentLayout::Classic, segment);
    WriteCodePageTables(document.Page.Number, segment, DosViewerPageCapitals, DosViewerPageTyped);

    // The file stops where the line table ends; the unused zeros of the segment behind it are not
    // written.
    const size_t imageSize = end - ImageOrigin;
    uint8_t header[MzHeaderSize];
    WriteMzHeader(imageSize, header);
    file.assign(header, header + MzHeaderSize);
    file.insert(file.end(), segment.begin() + ImageOrigin, segment.begin() + end);
    return true;
}

// Puts another notice into a finished file, which has to be one that the builders here made, as
// the record is read at its fixed place without a look at its signature. The file is unchanged on
// false. A notice shorter than the one before leaves the old one's tail behind its end mark.
bool WriteDosNotice(std::vector<uint8_t>& file, const std::vector<std::vector<uint8_t>>& documentNotice,
                    std::string& error) {
    // Both layouts' records name the notice area alike; the file holds the image from 100h.
    const size_t record = MzHeaderSize + dos::LayoutRecordPosition - ImageOrigin;
    const auto word = [&](size_t field) {
        return static_cast<uint16_t>(file[record + field] | file[record + field + 1] << 8);
    };
    std::vector<uint8_t> notice;
    if (!NoticeText(documentNotice, word(offsetof(dos::LayoutRecord, NoticeSize)), notice, error)) return false;
    // The record's position counts from the segment's start. Taking off ImageOrigin and adding the
    // header's size gives the place in the file.
    const size_t position = MzHeaderSize + word(offsetof(dos::LayoutRecord, NoticePosition)) - ImageOrigin;
    std::copy(notice.begin(), notice.end(), file.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}

namespace {

// Low word first, so 12345678h is stored as 78h 56h 34h 12h.
void PutDoubleWord(uint8_t* at, uint32_t value) {
    PutWord(at, static_cast<uint16_t>(value));
    PutWord(at + 2, static_cast<uint16_t>(value >> 16));
}

// Upwards to a multiple of 16: 33 gives 48, and 32 stays 32.
constexpr uint32_t RoundedToParagraph(uint32_t size) {
    return (size + dos::ParagraphSize - 1) / dos::ParagraphSize * dos::ParagraphSize;
}

// The paragraphs of memory a large layout's file needs: the viewer's block
// from its program segment prefix, the header DOS puts before the next
// block, and that block.
uint32_t ParagraphsNeeded(uint16_t imageEnd, uint16_t documentParagraphs) {
    // imageEnd counts from the start of the prefix, so the prefix is already in it. An end of
    // 1000h with 10 document paragraphs needs 256 + 1 + 10 = 267.
    return (imageEnd + dos::ParagraphSize - 1) / dos::ParagraphSize + 1 + documentParagraphs;
}

// Each line's first byte from the first text byte, and the text's length
// last; false when a line is longer than the viewer reaches.
bool LargeLineTable(const std::vector<uint8_t>& text, std::vector<uint32_t>& starts, std::string& error) {
    // The first line starts at 0 even in an empty text, where this one entry is also the length.
    starts.assign(1, 0);
    for (uint32_t i = 0; i < text.size(); ++i) {
        if (text[i] != LF) continue;
        // Counts on a CR before the LF. In "AB", CR, LF, "C" the LF is at 3, which gives 4 - 0 - 2
        // = 2 bytes.
        const uint32_t length = i + 1 - starts.back() - 2;  // without the CR LF
        if (length > dos::LongestLargeLine) {
            // starts has one entry for each line begun so far, so its size is the number of the
            // current line, counted from 1.
            error = "line " + std::to_string(starts.size()) + " is " + std::to_string(length) +
                    " bytes long; the DOS viewer shows lines of at most " + std::to_string(dos::LongestLargeLine) +
                    " bytes";
            return false;
        }
        starts.push_back(i + 1);
    }
    // A text that ends in LF has its length as the last entry already; a second one would add an
    // empty line. The example with "C" at its end gets 0, 4, 5.
    if (starts.back() != text.size()) starts.push_back(static_cast<uint32_t>(text.size()));
    return true;
}

}  // namespace

bool BuildLargeDosExecutable(const std::vector<uint8_t>& text, const StoredSettings& settings, uint16_t codePage,
                             const std::vector<std::vector<uint8_t>>& documentNotice, std::vector<uint8_t>& file,
                             std::string& error) {
    std::vector<uint8_t> image(DosLargeViewerImage, DosLargeViewerImage + DosLargeViewerImageSize);
    if (image.size() < ImageOrigin || !dos::HasLargeLayoutRecord(image.data())) {
        error = "the embedded DOS viewer of the large layout has no layout record";
        return false;
    }
    // The record's positions count from the segment's start, the image from 100h.
    std::vector<uint8_t> segment(SegmentSize, 0);
    std::memcpy(segment.data() + ImageOrigin, image.data(), image.size());
    // The record carries the other signature only while RecordedLayout reads it, and gets the
    // large one back right after, which the finished file has to show.
    std::memcpy(segment.data() + dos::LayoutRecordPosition, dos::LayoutSignature, sizeof dos::LayoutSignature);
    dos::LayoutRecord record{};
    DosLayout layout{};
    RecordedLayout(segment.data(), record, layout);
    std::memcpy(segment.data() + dos::LayoutRecordPosition, dos::LargeLayoutSignature,
                sizeof dos::LargeLayoutSignature);

    std::vector<uint32_t> starts;
    if (!LargeLineTable(text, starts, error)) return false;
    const uint32_t length = static_cast<uint32_t>(text.size());
    const uint32_t tableOffset = RoundedToParagraph(length);
    // Four bytes an entry, from a paragraph boundary on: 1000 bytes of text with 21 entries put
    // the table at 1008 and take 1092 bytes, or 69 paragraphs.
    const uint64_t documentBytes = uint64_t{tableOffset} + 4ull * starts.size();
    const uint64_t paragraphs = (documentBytes + dos::ParagraphSize - 1) / dos::ParagraphSize;
    // The document's paragraphs are added here in 64 bits and not passed to ParagraphsNeeded,
    // whose 16-bit parameter would cut a large count before the comparison.
    const uint64_t needed =
        uint64_t{ParagraphsNeeded(record.TextStart, 0)} * dos::ParagraphSize + paragraphs * dos::ParagraphSize;
    if (needed > dos::ConventionalMemory) {
        error = "document too large for DOS: " + std::to_string(length) + " bytes of text and " +
                std::to_string(starts.size()) + " line table entries need " + std::to_string((needed + 1023) / 1024) +
                " KB of free memory; a PC has at most " + std::to_string(dos::ConventionalMemory / 1024) + " KB";
        return false;
    }

    std::vector<uint8_t> notice;
    if (!NoticeText(documentNotice, record.NoticeSize, notice, error)) return false;
    std::memcpy(segment.data() + record.NoticePosition, notice.data(), notice.size());
    segment[layout.TextAttributePosition] = settings.TextAttribute;
    std::memcpy(segment.data() + layout.StatusLinePosition, settings.StatusLine, StatusLineSize);
    std::memcpy(segment.data() + layout.HeaderLinePosition, settings.HeaderLine, HeaderLineSize);
    PutWord(segment.data() + dos::LayoutCodePagePosition, codePage);
    // Has to come after the large signature was put back, which would otherwise overwrite the
    // flagged one.
    WriteDisplayFlags(settings.DisplayFlags, DocumentLayout::Large, segment);
    WriteCodePageTables(codePage, segment, DosLargeViewerPageCapitals, DosLargeViewerPageTyped);

    const size_t imageSize = record.TextStart - ImageOrigin;
    // Counted from the start of the file, header included, while the line table's offset counts
    // from the first byte of text.
    const uint32_t textPosition = RoundedToParagraph(static_cast<uint32_t>(MzHeaderSize + imageSize));
    uint8_t* fields = segment.data() + record.FieldsPosition;
    PutDoubleWord(fields + offsetof(dos::LargeDocumentFields, DocumentLength), length);
    PutDoubleWord(fields + offsetof(dos::LargeDocumentFields, LineCount), static_cast<uint32_t>(starts.size()));
    PutDoubleWord(fields + offsetof(dos::LargeDocumentFields, TextPosition), textPosition);
    PutDoubleWord(fields + offsetof(dos::LargeDocumentFields, LineTableOffset), tableOffset);
    // Fits a word because of the memory check above: even 640 KB are only 40960 paragraphs.
    PutWord(fields + offsetof(dos::LargeDocumentFields, DocumentParagraphs), static_cast<uint16_t>(paragraphs));

    uint8_t header[MzHeaderSize];
    // The header's sizes cover the viewer alone, so DOS does not load the text and table behind it
    // with the program.
    WriteMzHeader(imageSize, header, false);
    file.assign(header, header + MzHeaderSize);
    file.insert(file.end(), segment.begin() + ImageOrigin, segment.begin() + record.TextStart);
    // Zeros fill the gap up to the position recorded in the fields; the same is done after the
    // text, so that the table starts at its recorded offset.
    file.resize(textPosition, 0);
    file.insert(file.end(), text.begin(), text.end());
    file.resize(textPosition + tableOffset, 0);
    for (const uint32_t start : starts) {
        uint8_t entry[4];
        PutDoubleWord(entry, start);
        file.insert(file.end(), entry, entry + 4);
    }
    return true;
}

// Gives bytes, by the same sum that BuildLargeDosExecutable holds against ConventionalMemory; 0
// for a file without a large layout record or too short to hold one.
uint32_t DosFreeMemoryNeeded(const std::vector<uint8_t>& file) {
    if (file.size() < MzHeaderSize + dos::LayoutRecordPosition - ImageOrigin + sizeof(dos::LayoutRecord)) return 0;
    const uint8_t* image = file.data() + MzHeaderSize;
    if (!dos::HasLargeLayoutRecord(image)) return 0;
    const auto word = [&](size_t position) {
        return static_cast<uint16_t>(image[position - ImageOrigin] | image[position - ImageOrigin + 1] << 8);
    };
    // The image's end is the record's TextStart, the value the builder passes to ParagraphsNeeded.
    const uint16_t imageEnd = word(dos::LayoutRecordPosition + 4);
    const uint16_t fields = word(dos::LayoutRecordPosition + 8);
    const size_t paragraphsAt = fields + offsetof(dos::LargeDocumentFields, DocumentParagraphs);
    // The fields' position comes from the file itself, so the two bytes of the count are checked
    // against the file's end before they are read.
    if (paragraphsAt - ImageOrigin + 2 > file.size() - MzHeaderSize) return 0;
    return ParagraphsNeeded(imageEnd, word(paragraphsAt)) * dos::ParagraphSize;
}

}  // namespace selfshow
