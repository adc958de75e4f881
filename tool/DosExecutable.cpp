#include "tool/DosExecutable.h"

#include <cstring>

#include "backends/dos/ViewerLayout.h"
#include "backends/dos/MzHeader.h"

namespace selfshow {

namespace {

constexpr char RightsLine[] = "Copyright (C) 2025 the selfshow developers";
constexpr char ClosingSentence[] = "To read this document, run this file from the DOS prompt.";
constexpr uint8_t EndOfListing = 0x1A;  // a text listing of the file stops here

// Low byte first, as DOS reads words: 1234h is stored as 34h 12h.
void PutWord(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

void AppendLine(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(CR);
    out.push_back(LF);
}

}  // namespace

// The record holds one position for all settings, so the two lines are found by their offsets in
// StoredSettings; the viewer must keep its settings in that same byte layout. On false the layout
// is left untouched, which ImageFromFile relies on to keep FixedDosLayout.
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
        // The document's lines are copied byte for byte, without any conversion.
        notice.insert(notice.end(), line.begin(), line.end());
        notice.push_back(CR);
        notice.push_back(LF);
    }
    notice.push_back(LF);
    AppendLine(notice, ClosingSentence);
    notice.push_back(EndOfListing);
    // The count includes the closing 1Ah; a notice that fills the room exactly still fits.
    if (notice.size() > room) {
        error = "the notice takes " + std::to_string(notice.size()) + " bytes; the viewer has room for " +
                std::to_string(room);
        return false;
    }
    return true;
}

void WriteMzHeader(size_t imageSize, uint8_t (&header)[MzHeaderSize]) {
    using namespace mz;
    const size_t fileSize = HeaderSize + imageSize;
    // Rounded up to whole 16-byte paragraphs: an image of 5000 bytes takes 313.
    const uint16_t loadParagraphs = static_cast<uint16_t>((imageSize + 15) / 16);
    // Fields not set below stay 0, among them the offset at 3Ch by which an MZ file names a PE
    // header.
    std::memset(header, 0, sizeof header);
    header[Signature] = 'M';
    header[Signature + 1] = 'Z';
    // This word and the page count together state the file size: 1064 bytes are 3 pages of 512
    // with 40 bytes in the last. HeaderFault refuses a file whose size differs from them.
    PutWord(header, LastPageBytes, LastPageBytesOf(fileSize));
    PutWord(header, Pages, PagesOf(fileSize));
    PutWord(header, Relocations, 0);
    PutWord(header, HeaderParagraphs, HeaderSize / 16);
    // Load module and extra memory must add up to LoadParagraphsTotal, which HeaderFault checks on
    // reading. With 313 (139h) paragraphs loaded out of 1000h, EC7h remain.
    PutWord(header, MinimumExtra, static_cast<uint16_t>(LoadParagraphsTotal - loadParagraphs));
    PutWord(header, MaximumExtra, MaximumExtraAll);
    // Stack and code segment both name the program segment prefix, 100h bytes in front of the load
    // module, so entry offset 100h meets the image's first byte.
    PutWord(header, StackSegment, RelativePspSegment);
    PutWord(header, StackPointer, StackTop);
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
    const uint32_t end = uint32_t{record.TextStart} + source.DocumentLength + 2 * tableEntries;
    // The DOS file holds the Classic layout only: a document of the Large
    // layout would show another status line in the DOS viewer than elsewhere.
    if (source.Layout != DocumentLayout::Classic) {
        error = "document too large: " + std::to_string(source.DocumentLength) + " bytes of text and " +
                std::to_string(tableEntries) + " line table entries; the DOS file holds a document whose text " +
                "and line table fit in " + std::to_string(SegmentSize - DefaultTextStart) + " bytes";
        return false;
    }
    if (end > SegmentSize) {
        error = "document too large: " + std::to_string(source.DocumentLength) + " bytes of text and " +
                std::to_string(tableEntries) + " line table entries need " +
                std::to_string(source.DocumentLength + 2 * tableEntries) + " bytes; the DOS viewer has room for " +
                std::to_string(SegmentSize - record.TextStart);
        return false;
    }
    std::memcpy(segment.data() + record.TextStart, source.Segment + source.TextStart, source.DocumentLength);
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
    PutWord(segment.data() + layout.FieldsPosition, image.DocumentLength);
    PutWord(segment.data() + layout.FieldsPosition + 2, image.LineCount);
    PutWord(segment.data() + layout.FieldsPosition + 4, image.LineTablePosition);
    PutWord(segment.data() + dos::LayoutCodePagePosition, document.Page.Number);

    const size_t imageSize = end - ImageOrigin;
    uint8_t header[MzHeaderSize];
    WriteMzHeader(imageSize, header);
    file.assign(header, header + MzHeaderSize);
    file.insert(file.end(), segment.begin() + ImageOrigin, segment.begin() + end);
    return true;
}

}  // namespace selfshow
