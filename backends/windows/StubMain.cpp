// The viewer stub of a Windows executable: finds the document in its own
// file (appended behind the stub, with the trailer at the end; in a signed
// file only in front of the certificate table, the end of what the signature
// covers; or in the DOS image in front of the PE header, through that
// image's layout record), checks it, and shows it on the console in the code
// page it records. No C runtime: the entry is StubEntry, and global objects are
// built in zeroed storage.
#include <new>

#include <windows.h>
#undef CreateFile

#include "backends/windows/PeImage.h"
#include "backends/windows/WindowsPc.h"
#include "backends/dos/ImageLayout.h"
#include "backends/dos/MzHeader.h"
#include "backends/native/Payload.h"
#include "viewer/Viewer.h"

using namespace selfshow;
using namespace selfshow::windows;

namespace {

constexpr size_t HeadSize = 4096;
constexpr uint16_t ImageOrigin = 0x100;

uint8_t Segment[SegmentSize];
uint8_t DosSegment[SegmentSize];  // the DOS image's copy, held against the payload's
uint8_t Head[HeadSize];
uint8_t PeHeaders[LongestPeHeaders];
alignas(WindowsPc) uint8_t PcStorage[sizeof(WindowsPc)];
alignas(Viewer) uint8_t ViewerStorage[sizeof(Viewer)];

size_t Length(const char* text) {
    size_t n = 0;
    while (text[n]) ++n;
    return n;
}

[[noreturn]] void Fail(const char* what, const char* why) {
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    const char* parts[] = {"this file ", what, why, "\r\n"};
    DWORD written = 0;
    for (const char* part : parts) WriteFile(error, part, static_cast<DWORD>(Length(part)), &written, nullptr);
    ExitProcess(what[0] == 'i' ? 1 : 2);
}

[[noreturn]] void Damaged(const char* why) { Fail("is damaged: ", why); }
[[noreturn]] void Refused(const char* why) { Fail("is not shown: ", why); }

bool ReadAt(HANDLE file, uint8_t* into, uint32_t length, uint64_t at) {
    LARGE_INTEGER position;
    position.QuadPart = static_cast<LONGLONG>(at);
    if (!SetFilePointerEx(file, position, nullptr, FILE_BEGIN)) return false;
    while (length) {
        DWORD got = 0;
        if (!ReadFile(file, into, length, &got, nullptr) || got == 0) return false;
        into += got;
        length -= got;
    }
    return true;
}

// The payload whose trailer ends at end; NoTrailer when none ends there.
native::PayloadFault ReadPayload(HANDLE file, uint64_t end, DocumentImage& doc, StoredSettings& settings,
                                   uint16_t& codePage) {
    uint8_t trailer[native::TrailerSize];
    if (end < native::TrailerSize || !ReadAt(file, trailer, native::TrailerSize, end - native::TrailerSize))
        return native::PayloadFault::NoTrailer;
    uint32_t length = 0, checksum = 0;
    const native::PayloadFault fault = native::ReadTrailer(trailer, length, checksum);
    if (fault != native::PayloadFault::None) return fault;
    if (length > end - native::TrailerSize) return native::PayloadFault::CutShort;
    // As much memory as this payload takes, no more: a Large image is read where it lies.
    auto* payload = static_cast<uint8_t*>(VirtualAlloc(nullptr, length, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (!payload) Refused("there is not enough memory for its document");
    const native::PayloadFault unpacked =
        ReadAt(file, payload, length, end - native::TrailerSize - length)
            ? native::UnpackPayload(payload, length, checksum, Segment, doc, settings, codePage)
            : native::PayloadFault::CutShort;
    if (unpacked != native::PayloadFault::None || doc.Layout == DocumentLayout::Classic)
        VirtualFree(payload, 0, MEM_RELEASE);
    return unpacked;
}

// The document of a file that is a DOS document image in front of its PE
// header: the load module is the image from 100h, and its layout record says
// where the text, the settings and the header fields are, and the code page
// (437 in the record's first form). The load module must end by limit; it is
// read into segment.
bool ReadDosImage(HANDLE file, uint64_t limit, uint8_t* segment, DocumentImage& doc, StoredSettings& settings,
                  uint16_t& codePage) {
    const uint32_t header = mz::Word(Head, mz::HeaderParagraphs) * 16u, pages = mz::Word(Head, mz::Pages),
                   lastPage = mz::Word(Head, mz::LastPageBytes);
    const uint32_t declared = static_cast<uint32_t>(mz::DeclaredSize(pages, lastPage));
    if (pages == 0 || declared > limit || declared <= header || declared - header > SegmentSize - ImageOrigin)
        return false;
    const uint32_t imageEnd = ImageOrigin + declared - header;
    if (!ReadAt(file, segment + ImageOrigin, declared - header, header)) return false;
    dos::LayoutRecord record{};
    if (!dos::ReadLayoutRecord(segment, record)) return false;
    const uint16_t textStart = record.TextStart, settingsAt = record.SettingsPosition, fieldsAt = record.FieldsPosition;
    if (textStart > imageEnd || settingsAt < ImageOrigin || fieldsAt < ImageOrigin ||
        settingsAt + sizeof(StoredSettings) > textStart || fieldsAt + sizeof(dos::DocumentFields) > textStart)
        return false;
    doc = DocumentImage{segment, textStart, Read16(segment + fieldsAt), Read16(segment + fieldsAt + 2),
                        Read16(segment + fieldsAt + 4)};
    settings.TextAttribute = segment[settingsAt];
    for (size_t i = 0; i < StatusLineSize; ++i)
        settings.StatusLine[i] = segment[settingsAt + offsetof(StoredSettings, StatusLine) + i];
    for (size_t i = 0; i < HeaderLineSize; ++i)
        settings.HeaderLine[i] = segment[settingsAt + offsetof(StoredSettings, HeaderLine) + i];
    settings.DisplayFlags = static_cast<uint8_t>(record.DisplayFlags);
    codePage = record.CodePage;
    return doc.LineTablePosition + 2u * doc.LineCount <= imageEnd;
}

// Whether a trailer's magic ends the file at end.
bool TrailerEndsAt(HANDLE file, uint64_t end) {
    uint8_t magic[sizeof native::PayloadMagic];
    if (end < native::TrailerSize || !ReadAt(file, magic, sizeof magic, end - sizeof magic)) return false;
    for (size_t i = 0; i < sizeof magic; ++i)
        if (magic[i] != native::PayloadMagic[i]) return false;
    return true;
}

// The certificate table that the PE header named at 3Ch gives.
CertificateTable FindCertificates(HANDLE file, uint32_t headLength, uint64_t fileSize, uint32_t& start) {
    if (headLength < LfanewPosition + 4 || Head[0] != 'M' || Head[1] != 'Z') return CertificateTable::Absent;
    const uint32_t pe = Read32(Head + LfanewPosition);
    if (pe >= fileSize) return CertificateTable::Absent;
    // As the tool reads them: the optional header as long as the COFF header
    // says, so that a longer one than usual hides no security directory.
    const uint64_t rest = fileSize - pe;
    if (rest < PeHeadersStart || !ReadAt(file, PeHeaders, PeHeadersStart, pe)) return CertificateTable::Absent;
    const uint64_t whole = PeHeadersLength(PeHeaders);
    const uint32_t length = static_cast<uint32_t>(rest < whole ? rest : whole);
    if (!ReadAt(file, PeHeaders + PeHeadersStart, length - PeHeadersStart, pe + PeHeadersStart))
        return CertificateTable::Absent;
    return FindCertificateTable(PeHeaders, length, fileSize, start);
}

// Where the signed bytes end in front of the certificate table at start:
// without the zero bytes that signing padded the file with.
uint64_t SignedEnd(HANDLE file, uint32_t start) {
    uint8_t padding[SigningPaddingLimit];
    if (start < sizeof padding || !ReadAt(file, padding, sizeof padding, start - sizeof padding)) return start;
    return start - sizeof padding + WithoutSigningPadding(padding, sizeof padding);
}

// A payload in a file whose DOS image holds a document too: DOS shows the
// image's, so the payload must be the same document, or the file is refused.
void RefuseASecondDocument(HANDLE file, uint64_t end, const DocumentImage& doc, const StoredSettings& settings,
                           uint16_t codePage) {
    DocumentImage dosDoc{};
    StoredSettings dosSettings{};
    uint16_t dosPage = 0;
    if (ReadDosImage(file, end, DosSegment, dosDoc, dosSettings, dosPage) &&
        !native::SameDocument(doc, settings, codePage, dosDoc, dosSettings, dosPage))
        Refused(native::DescribePayloadFault(native::PayloadFault::TwoDocuments));
}

// Whether a document trailer ends in front of the certificate table at
// start behind more zero bytes than signing pads with, as the tool looks.
bool TrailerPastPadding(HANDLE file, uint32_t start) {
    uint8_t zeros[ZerosLookedAt];
    const uint32_t length = start < sizeof zeros ? start : static_cast<uint32_t>(sizeof zeros);
    if (!ReadAt(file, zeros, length, start - length)) return false;
    const size_t zeroBytes = length - WithoutZeros(zeros, length);
    return zeroBytes > SigningPaddingLimit && TrailerEndsAt(file, start - zeroBytes);
}

void FindDocument(DocumentImage& doc, StoredSettings& settings, CodePage& page) {
    static wchar_t path[MAX_PATH];
    const DWORD got = GetModuleFileNameW(nullptr, path, MAX_PATH);
    HANDLE file = got && got < MAX_PATH ? CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                                      FILE_ATTRIBUTE_NORMAL, nullptr)
                                        : INVALID_HANDLE_VALUE;
    LARGE_INTEGER size;
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size)) Damaged("cannot read its own file");
    const uint64_t fileSize = static_cast<uint64_t>(size.QuadPart);
    const uint32_t headLength = fileSize < HeadSize ? static_cast<uint32_t>(fileSize) : HeadSize;
    if (!ReadAt(file, Head, headLength, 0)) Damaged("cannot read its own file");

    // In a signed file the document must end where the signed bytes do;
    // nothing in or behind the certificate table is read as one.
    uint32_t certificates = 0;
    const CertificateTable table = FindCertificates(file, headLength, fileSize, certificates);
    if (table == CertificateTable::Unsound) Refused(native::DescribePayloadFault(native::PayloadFault::UnsoundCertificates));
    const bool isSigned = table == CertificateTable::InFile;
    if (isSigned && TrailerEndsAt(file, fileSize))
        Refused(native::DescribePayloadFault(native::PayloadFault::OutsideSignature));
    const uint64_t end = isSigned ? SignedEnd(file, certificates) : fileSize;
    uint16_t codePage = 0;
    native::PayloadFault fault = ReadPayload(file, end, doc, settings, codePage);
    if (isSigned && fault == native::PayloadFault::NoTrailer && TrailerPastPadding(file, certificates))
        Refused(native::DescribePayloadFault(native::PayloadFault::PaddedPastSignature));
    if (fault == native::PayloadFault::NoTrailer && ReadDosImage(file, end, Segment, doc, settings, codePage))
        fault = native::PayloadFault::None;
    else if (fault == native::PayloadFault::None)
        RefuseASecondDocument(file, end, doc, settings, codePage);
    if (fault == native::PayloadFault::None && !FindCodePage(codePage, page))
        fault = native::PayloadFault::UnknownCodePage;  // a payload's is checked already; a DOS record's is not
    CloseHandle(file);
    if (fault != native::PayloadFault::None) Damaged(native::DescribePayloadFault(fault));
    const ImageCheck check = ValidateImage(doc);
    if (check.Fault != ImageFault::None) Damaged(DescribeFault(check.Fault));
}

}  // namespace

// A pure virtual function is never called here; the runtime's handler is not linked in.
extern "C" void __cxa_pure_virtual() { ExitProcess(70); }

extern "C" void StubEntry() {
    DocumentImage doc{};
    StoredSettings settings{};
    CodePage page = Cp437;
    FindDocument(doc, settings, page);
    WindowsPc* pc = new (PcStorage) WindowsPc;
    pc->ShowInCodePage(page);
    if (!pc->Begin()) Fail("needs a console: ", "standard input and output must be a console");
    Viewer* viewer = new (ViewerStorage) Viewer;
    // The reader chose to run this file: its commands run as the document says.
    InitViewer(*viewer, *pc, doc, settings, page.Number);
    RunViewer(*viewer);  // ends only through EndProgram
    ExitProcess(0);
}
