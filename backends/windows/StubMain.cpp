// The viewer stub of a Windows executable: finds the document in its own
// file (appended behind the stub, with the trailer at the end or in front of
// a signature's certificate table; or in the DOS image in front of the PE
// header, through that image's layout record), checks it, and shows it on
// the console. No C runtime: the entry is StubEntry, and global objects are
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

uint8_t PayloadBytes[terminal::LargestPayload];
uint8_t Segment[SegmentSize];
uint8_t Head[HeadSize];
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
terminal::PayloadFault ReadPayload(HANDLE file, uint64_t end, DocumentImage& doc, StoredSettings& settings) {
    uint8_t trailer[terminal::TrailerSize];
    if (end < terminal::TrailerSize || !ReadAt(file, trailer, terminal::TrailerSize, end - terminal::TrailerSize))
        return terminal::PayloadFault::NoTrailer;
    uint32_t length = 0, checksum = 0;
    const terminal::PayloadFault fault = terminal::ReadTrailer(trailer, length, checksum);
    if (fault != terminal::PayloadFault::None) return fault;
    if (length > end - terminal::TrailerSize ||
        !ReadAt(file, PayloadBytes, length, end - terminal::TrailerSize - length))
        return terminal::PayloadFault::CutShort;
    return terminal::UnpackPayload(PayloadBytes, length, checksum, Segment, doc, settings);
}

// The document of a file that is a DOS document image in front of its PE
// header: the load module is the image from 100h, and its layout record says
// where the text, the settings and the header fields are.
bool ReadDosImage(HANDLE file, uint64_t fileSize, DocumentImage& doc, StoredSettings& settings) {
    const uint32_t header = mz::Word(Head, mz::HeaderParagraphs) * 16u, pages = mz::Word(Head, mz::Pages),
                   lastPage = mz::Word(Head, mz::LastPageBytes);
    const uint32_t declared = static_cast<uint32_t>(mz::DeclaredSize(pages, lastPage));
    if (pages == 0 || declared > fileSize || declared <= header || declared - header > SegmentSize - ImageOrigin)
        return false;
    const uint32_t imageEnd = ImageOrigin + declared - header;
    if (!ReadAt(file, Segment + ImageOrigin, declared - header, header)) return false;
    dos::LayoutRecord record{};
    if (!dos::ReadLayoutRecord(Segment, record)) return false;
    const uint16_t textStart = record.TextStart, settingsAt = record.SettingsPosition, fieldsAt = record.FieldsPosition;
    if (textStart > imageEnd || settingsAt < ImageOrigin || fieldsAt < ImageOrigin ||
        settingsAt + sizeof(StoredSettings) > textStart || fieldsAt + sizeof(dos::DocumentFields) > textStart)
        return false;
    doc = DocumentImage{Segment, textStart, Read16(Segment + fieldsAt), Read16(Segment + fieldsAt + 2),
                        Read16(Segment + fieldsAt + 4)};
    settings.TextAttribute = Segment[settingsAt];
    for (size_t i = 0; i < StatusLineSize; ++i)
        settings.StatusLine[i] = Segment[settingsAt + offsetof(StoredSettings, StatusLine) + i];
    for (size_t i = 0; i < HeaderLineSize; ++i)
        settings.HeaderLine[i] = Segment[settingsAt + offsetof(StoredSettings, HeaderLine) + i];
    return doc.LineTablePosition + 2u * doc.LineCount <= imageEnd;
}

void FindDocument(DocumentImage& doc, StoredSettings& settings) {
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

    terminal::PayloadFault fault = ReadPayload(file, fileSize, doc, settings);
    uint64_t certificates = 0;
    uint8_t padding[SigningPaddingLimit];
    if (fault == terminal::PayloadFault::NoTrailer && CertificateTableStart(Head, headLength, fileSize, certificates) &&
        certificates >= sizeof padding && ReadAt(file, padding, sizeof padding, certificates - sizeof padding))
        fault = ReadPayload(file, certificates - sizeof padding + WithoutSigningPadding(padding, sizeof padding), doc,
                            settings);
    if (fault == terminal::PayloadFault::NoTrailer && ReadDosImage(file, fileSize, doc, settings))
        fault = terminal::PayloadFault::None;
    CloseHandle(file);
    if (fault != terminal::PayloadFault::None) Damaged(terminal::DescribePayloadFault(fault));
    const ImageCheck check = ValidateImage(doc);
    if (check.Fault != ImageFault::None) Damaged(DescribeFault(check.Fault));
}

}  // namespace

// A pure virtual function is never called here; the runtime's handler is not linked in.
extern "C" void __cxa_pure_virtual() { ExitProcess(70); }

extern "C" void StubEntry() {
    DocumentImage doc{};
    StoredSettings settings{};
    FindDocument(doc, settings);
    WindowsPc* pc = new (PcStorage) WindowsPc;
    if (!pc->Begin()) Fail("needs a console: ", "standard input and output must be a console");
    Viewer* viewer = new (ViewerStorage) Viewer;
    // The reader chose to run this file: its commands run as the document says.
    InitViewer(*viewer, *pc, doc, settings);
    RunViewer(*viewer);  // ends only through EndProgram
    ExitProcess(0);
}
