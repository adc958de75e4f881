// Reading a document image file: a DOS executable whose load module is the
// image of one segment from 100h, as `selfshow build --target dos` writes it
// or in the fixed layout that files without our layout record follow (with a
// PE behind the load module when 3Ch names one there); a DOS executable of
// the large layout, whose text and line table follow its viewer in the file
// (backends/dos/ImageLayout.h); or an executable that
// carries the document appended behind its viewer stub. In a signed PE file
// only what the signature covers is read: the bytes in front of its
// certificate table.
#include <cstring>

#include "backends/native/Payload.h"
#include "backends/windows/PeImage.h"
#include "tool/common/Hex.h"
#include "tool/files/CodePageRecord.h"
#include "tool/files/DosExecutable.h"
#include "tool/files/ImageFile.h"
#include "tool/files/PayloadPlace.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

uint16_t HeaderWord(const std::vector<uint8_t>& file, mz::Field field) { return mz::Word(file.data(), field); }

std::string Hex(unsigned value) { return HexDigits(value & 0xFFFF, 4) + "h"; }

// Whether the bytes behind a load module of declared bytes are the PE that 3Ch names.
bool PeBehindLoadModule(const std::vector<uint8_t>& file, size_t declared) {
    const uint32_t pe = windows::PeHeaderPosition(file.data(), file.size());
    return pe && declared < file.size() && pe >= declared;
}

// Whether the load module is the large layout's viewer.
bool IsLargeDosFile(const std::vector<uint8_t>& file) {
    return file.size() >= MzHeaderSize + dos::LayoutRecordPosition - ImageOrigin + sizeof(dos::LayoutRecord) &&
           dos::HasLargeLayoutRecord(file.data() + MzHeaderSize);
}

// The header rules of an image file; an empty string when they hold. moduleEnd
// is where the load module ends in the file: the large layout's document
// follows it, and its viewer asks DOS for no memory beyond it.
std::string HeaderFault(const std::vector<uint8_t>& file, size_t& moduleEnd) {
    if (file.size() < MzHeaderSize) return "shorter than its 64-byte header";
    const size_t pages = HeaderWord(file, mz::Pages), lastPage = HeaderWord(file, mz::LastPageBytes);
    const size_t declared = mz::DeclaredSize(pages, lastPage);
    const bool large = IsLargeDosFile(file);
    moduleEnd = (large && declared <= file.size()) || PeBehindLoadModule(file, declared) ? declared : file.size();
    if (pages == 0 || lastPage >= mz::PageSize || declared != moduleEnd)
        return "the header's page counts (" + std::to_string(pages) + " pages, " + std::to_string(lastPage) +
               " bytes in the last) do not give the file size " + std::to_string(file.size());
    if (HeaderWord(file, mz::HeaderParagraphs) != MzHeaderSize / 16)
        return "the header is " + std::to_string(HeaderWord(file, mz::HeaderParagraphs)) + " paragraphs, not 4";
    if (HeaderWord(file, mz::Relocations) != 0)
        return "the header lists " + std::to_string(HeaderWord(file, mz::Relocations)) + " relocations; an image has none";
    if (HeaderWord(file, mz::CodeSegment) != mz::RelativePspSegment || HeaderWord(file, mz::StackSegment) != mz::RelativePspSegment)
        return "code segment " + Hex(HeaderWord(file, mz::CodeSegment)) + " and stack segment " + Hex(HeaderWord(file, mz::StackSegment)) +
               " are not FFF0h, the program segment prefix";
    if (HeaderWord(file, mz::EntryOffset) != ImageOrigin)
        return "the entry is at " + Hex(HeaderWord(file, mz::EntryOffset)) + ", not 0100h";
    const size_t image = moduleEnd - MzHeaderSize;
    if (image > SegmentSize - ImageOrigin)
        return "the load module of " + std::to_string(image) + " bytes does not fit in one segment from 100h";
    const size_t total = (image + 15) / 16 + HeaderWord(file, mz::MinimumExtra);
    if (large) {
        if (HeaderWord(file, mz::MinimumExtra) != 0)
            return "the large layout's viewer asks for " + Hex(HeaderWord(file, mz::MinimumExtra)) +
                   " paragraphs of minimum extra memory, not 0";
    } else if (total != mz::LoadParagraphsTotal)
        return "load module and minimum extra memory make " + Hex(static_cast<unsigned>(total)) +
               " paragraphs, not 1000h";
    return "";
}

// A layout's positions must leave its fields in front of the text.
bool LayoutFits(const DosLayout& layout, size_t imageEnd) {
    const auto inside = [&](size_t position, size_t size) {
        return position >= ImageOrigin && position + size <= layout.TextStart;
    };
    return layout.TextStart >= ImageOrigin && layout.TextStart <= imageEnd && inside(layout.TextAttributePosition, 1) &&
           inside(layout.StatusLinePosition, StatusLineSize) && inside(layout.HeaderLinePosition, HeaderLineSize) &&
           inside(layout.FieldsPosition, 6);
}

// The document appended behind a viewer stub, with its trailer ending at
// trailerEnd. With stubInChecksum the trailer's CRC runs over the stub in
// front of the payload as well, as the native executable writes it.
native::PayloadFault UnpackAppended(const std::vector<uint8_t>& file, size_t trailerEnd, bool stubInChecksum,
                                      LoadedDocument& loaded, uint16_t& codePage) {
    if (trailerEnd < native::TrailerSize) return native::PayloadFault::NoTrailer;
    const size_t trailer = trailerEnd - native::TrailerSize;
    uint32_t length = 0, checksum = 0;
    const native::PayloadFault fault = native::ReadTrailer(file.data() + trailer, length, checksum);
    if (fault != native::PayloadFault::None) return fault;
    if (length > trailer) return native::PayloadFault::CutShort;
    const size_t stubSize = trailer - length;
    loaded.Segment = std::make_unique<uint8_t[]>(SegmentSize);
    const native::PayloadFault unpacked =
        native::UnpackPayload(file.data() + stubSize, length, checksum, loaded.Segment.get(), loaded.Doc,
                                loaded.Settings, codePage, stubInChecksum ? native::Crc32(file.data(), stubSize) : 0);
    if (unpacked == native::PayloadFault::None) KeepUnpackedImage(loaded);
    return unpacked;
}

// A file with a document trailer ending at trailerEnd: the Windows viewer with
// its document, whose checksum leaves the stub out.
bool ImageFromPayload(const std::vector<uint8_t>& file, size_t trailerEnd, LoadedDocument& loaded,
                      std::string& error) {
    uint16_t codePage = 0;
    const native::PayloadFault fault = UnpackAppended(file, trailerEnd, false, loaded, codePage);
    if (!TakePayloadCodePage(fault, codePage, loaded, error)) {
        error = "not a document image: " + error;
        return false;
    }
    const ImageCheck check = ValidateImage(loaded.Doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    return true;
}

}  // namespace

bool ImageFromNativeExecutable(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error) {
    uint16_t codePage = 0;
    const native::PayloadFault fault = UnpackAppended(file, file.size(), true, loaded, codePage);
    if (TakePayloadCodePage(fault, codePage, loaded, error)) return true;
    error = fault == native::PayloadFault::NoTrailer ? "not a document: an executable that carries none"
                                                       : "the document this executable carries is damaged: " + error;
    return false;
}

uint32_t DoubleWord(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// A DOS file of the large layout, its load module ending at moduleEnd: the
// record and settings from the image, the document from behind it, which
// must end the file as the builder writes it, into an image of the Large
// layout.
bool ImageFromLargeDosFile(const std::vector<uint8_t>& file, size_t moduleEnd, LoadedDocument& loaded,
                           std::string& error) {
    std::vector<uint8_t> segment(SegmentSize, 0);
    std::memcpy(segment.data() + ImageOrigin, file.data() + MzHeaderSize, moduleEnd - MzHeaderSize);
    const size_t imageEnd = ImageOrigin + moduleEnd - MzHeaderSize;
    // The record's words are read as the second form's, whose signature the copy takes.
    const uint16_t displayFlags = dos::RecordedDisplayFlags(segment.data() + dos::LayoutRecordPosition);
    std::memcpy(segment.data() + dos::LayoutRecordPosition, dos::LayoutSignature, sizeof dos::LayoutSignature);
    dos::LayoutRecord record{};
    DosLayout layout{};
    RecordedLayout(segment.data(), record, layout);
    layout.TextStart = static_cast<uint16_t>(imageEnd);
    if (record.TextStart != imageEnd || record.FieldsPosition + sizeof(dos::LargeDocumentFields) > imageEnd ||
        !LayoutFits(layout, imageEnd)) {
        error = "invalid document image: its layout record names positions outside the image";
        return false;
    }
    const uint8_t* fields = segment.data() + record.FieldsPosition;
    const uint32_t length = DoubleWord(fields + offsetof(dos::LargeDocumentFields, DocumentLength));
    const uint32_t lines = DoubleWord(fields + offsetof(dos::LargeDocumentFields, LineCount));
    const uint32_t textPosition = DoubleWord(fields + offsetof(dos::LargeDocumentFields, TextPosition));
    const uint32_t tableOffset = DoubleWord(fields + offsetof(dos::LargeDocumentFields, LineTableOffset));
    const uint16_t paragraphs = mz::Word(fields, static_cast<mz::Field>(offsetof(dos::LargeDocumentFields, DocumentParagraphs)));
    const uint64_t documentBytes = uint64_t{tableOffset} + 4ull * lines;
    const bool placed = length <= LargestText && lines <= MostLines + 1 && textPosition >= moduleEnd &&
                        textPosition % dos::ParagraphSize == 0 &&
                        tableOffset == (uint64_t{length} + dos::ParagraphSize - 1) / dos::ParagraphSize * dos::ParagraphSize &&
                        textPosition + documentBytes == file.size() &&
                        paragraphs == (documentBytes + dos::ParagraphSize - 1) / dos::ParagraphSize;
    if (!placed) {
        error = "invalid document image: the large layout's fields (" + std::to_string(length) + " bytes of text, " +
                std::to_string(lines) + " line table entries from " + std::to_string(textPosition) +
                ") do not place the text and its line table at the end of the file of " + std::to_string(file.size()) +
                " bytes";
        return false;
    }
    const size_t extent = size_t{length} + 4 * size_t{lines};
    loaded.Segment = std::make_unique<uint8_t[]>(extent);
    std::memcpy(loaded.Segment.get(), file.data() + textPosition, length);
    std::memcpy(loaded.Segment.get() + length, file.data() + textPosition + tableOffset, 4 * size_t{lines});
    DocumentImage& doc = loaded.Doc;
    doc = DocumentImage{loaded.Segment.get(), 0, length, lines, length, DocumentLayout::Large,
                        static_cast<uint32_t>(extent)};
    const ImageCheck check = ValidateImage(doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    StoredSettings& settings = loaded.Settings;
    settings.TextAttribute = segment[layout.TextAttributePosition];
    std::memcpy(settings.StatusLine, segment.data() + layout.StatusLinePosition, StatusLineSize);
    std::memcpy(settings.HeaderLine, segment.data() + layout.HeaderLinePosition, HeaderLineSize);
    settings.DisplayFlags = static_cast<uint8_t>(displayFlags);
    if (TakeRecordedCodePage(record.CodePage, loaded, error)) return true;
    error = "invalid document image: " + error;
    return false;
}

namespace {

// The document image a DOS executable's load module holds (or, in the large
// layout, names behind it), read up to the signed end in a signed file.
bool ImageFromDosImage(const std::vector<uint8_t>& file, const PayloadPlace& place, LoadedDocument& loaded,
                       std::string& error) {
    size_t moduleEnd = file.size();
    const std::string headerFault = HeaderFault(file, moduleEnd);
    if (!headerFault.empty()) {
        error = "not a document image: " + headerFault;
        return false;
    }
    if (moduleEnd > place.SignedEnd) {
        error = "not a document image: its load module runs into the signature's certificate table, which the "
                "signature does not cover";
        return false;
    }
    if (IsLargeDosFile(file)) return ImageFromLargeDosFile(file, moduleEnd, loaded, error);
    loaded.Segment = std::make_unique<uint8_t[]>(SegmentSize);
    uint8_t* segment = loaded.Segment.get();
    std::memcpy(segment + ImageOrigin, file.data() + MzHeaderSize, moduleEnd - MzHeaderSize);
    const size_t imageEnd = ImageOrigin + moduleEnd - MzHeaderSize;

    dos::LayoutRecord record{};
    DosLayout layout = FixedDosLayout;
    const bool recorded = RecordedLayout(segment, record, layout);
    if (!LayoutFits(layout, imageEnd)) {
        error = recorded ? "invalid document image: its layout record names positions outside the image"
                         : "invalid document image: " + std::to_string(imageEnd - ImageOrigin) +
                               " bytes end before the text position 1768h";
        return false;
    }

    DocumentImage& doc = loaded.Doc;
    doc.Segment = segment;
    doc.TextStart = layout.TextStart;
    doc.DocumentLength = doc.Word(layout.FieldsPosition);
    doc.LineCount = doc.Word(static_cast<uint16_t>(layout.FieldsPosition + 2));
    doc.LineTablePosition = doc.Word(static_cast<uint16_t>(layout.FieldsPosition + 4));
    const ImageCheck check = ValidateImage(doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    const size_t tableEnd = size_t{doc.LineTablePosition} + 2 * size_t{doc.LineCount};
    if (tableEnd != imageEnd) {
        error = "invalid document image: the line table ends at " + Hex(static_cast<unsigned>(tableEnd)) +
                ", the file at " + Hex(static_cast<unsigned>(imageEnd)) + "; it must be the last thing in the file";
        return false;
    }

    StoredSettings& settings = loaded.Settings;
    settings.TextAttribute = segment[layout.TextAttributePosition];
    std::memcpy(settings.StatusLine, segment + layout.StatusLinePosition, StatusLineSize);
    std::memcpy(settings.HeaderLine, segment + layout.HeaderLinePosition, HeaderLineSize);
    settings.DisplayFlags = recorded ? static_cast<uint8_t>(record.DisplayFlags) : 0;
    // The classic layout has no record, and is 437.
    if (TakeRecordedCodePage(recorded ? record.CodePage : DefaultCodePage, loaded, error)) return true;
    error = "invalid document image: " + error;
    return false;
}

// A payload behind the Windows viewer of a file whose DOS image holds a
// document too: DOS shows the image's, every other reader the payload's,
// so the two must be one document.
bool SameAsTheDosImage(const std::vector<uint8_t>& file, const PayloadPlace& place, const LoadedDocument& loaded) {
    LoadedDocument dos;
    std::string ignored;
    if (!PeBehindLoadModule(file, mz::DeclaredSize(HeaderWord(file, mz::Pages), HeaderWord(file, mz::LastPageBytes))) ||
        !ImageFromDosImage(file, place, dos, ignored))
        return true;
    return native::SameDocument(loaded.Doc, loaded.Settings, loaded.Page.Number, dos.Doc, dos.Settings,
                                  dos.Page.Number);
}

}  // namespace

bool ImageFromFile(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error) {
    const PayloadPlace place = FindPayloadPlace(file);
    if (place.Fault != native::PayloadFault::None) {
        error = std::string("not a document image: ") + native::DescribePayloadFault(place.Fault);
        return false;
    }
    if (!place.TrailerEnd) return ImageFromDosImage(file, place, loaded, error);
    if (!ImageFromPayload(file, place.TrailerEnd, loaded, error)) return false;
    if (SameAsTheDosImage(file, place, loaded)) return true;
    error = std::string("not a document image: ") + native::DescribePayloadFault(native::PayloadFault::TwoDocuments);
    return false;
}

void KeepUnpackedImage(LoadedDocument& loaded) {
    DocumentImage& doc = loaded.Doc;
    if (doc.Layout == DocumentLayout::Classic || doc.Segment == loaded.Segment.get()) return;
    loaded.Segment = std::make_unique<uint8_t[]>(doc.Extent);
    std::memcpy(loaded.Segment.get(), doc.Segment, doc.Extent);
    doc.Segment = loaded.Segment.get();
}

}  // namespace selfshow
