#pragma once
// The document as the native executable carries it: appended behind the
// viewer stub, with its length, a CRC-32 and a magic trailer at the very end
// of the file, so that the stub finds it from there. In a native executable
// the CRC covers the stub and the payload together: a damaged file, in its
// document or in the viewer itself, is told from a good one. A Windows
// viewer's file leaves its stub out (stubChecksum 0): signing rewrites the
// stub's header, and the header's own checksum covers the whole file. No
// runtime needed.
#include <stddef.h>
#include <stdint.h>

#include "document/DocumentImage.h"
#include "platform/CodePage.h"

namespace selfshow::native {

constexpr uint8_t PayloadMagic[8] = {'S', 'S', 'H', 'O', 'W', 'D', 'O', 'C'};
constexpr size_t TrailerSize = 16;  // length (32 bits), CRC-32 of the payload, magic
// Header fields, then the stored settings, then the document's code page (a
// 16-bit word), then the image bytes from TextStart.
//
// The code page word came later; a payload written before it is two bytes
// shorter than its header fields say, and reads as code page 437. Telling
// the two apart by length keeps the trailer and its magic as they were, so
// that every place that looks for a document's end (the stubs, the tool,
// the reading of a signed file) stays one and the same; the length is
// covered by the checksum, so the two forms never pass for each other.
//
// A document of the Large layout takes a third form: FFFFh where the others
// keep TextStart (no image of the Classic layout has its text start there),
// the same settings and code page word, then its 32-bit DocumentLength and
// LineCount, then the text and its table of 32-bit offsets, as the image
// holds them. The viewer reads that image where it lies in the payload.
//
// A document with display flags (StoredSettings::DisplayFlags) carries one
// byte more, behind the rest of its form's header, in front of the image:
// the length tells again. A document without any is written as before, so
// that it reads the same to every reader, the older ones included.
constexpr size_t UncodedHeaderSize = 8 + 1 + HeaderLineSize + StatusLineSize;
constexpr size_t CodePageFieldPosition = UncodedHeaderSize;
constexpr size_t PayloadHeaderSize = UncodedHeaderSize + 2;
constexpr uint16_t LargeFormMark = 0xFFFF;
constexpr size_t DisplayFlagsSize = 1;
constexpr size_t LargeLengthPosition = PayloadHeaderSize;
constexpr size_t LargeCountPosition = PayloadHeaderSize + 4;
constexpr size_t LargeHeaderSize = PayloadHeaderSize + 8;
constexpr size_t LargestClassicPayload = PayloadHeaderSize + DisplayFlagsSize + SegmentSize;
constexpr size_t LargestPayload = LargeHeaderSize + DisplayFlagsSize + LargeImageSize(LargestText, MostLines);

enum class PayloadFault : uint8_t {
    None,
    NoTrailer,    // the file carries no document at all
    CutShort,     // the recorded length runs past the start of the file
    BadChecksum,  // the bytes are not those that were written
    BadLayout,    // the header fields do not describe the bytes
    // A signed Windows file: a trailer ends the file inside or behind the
    // certificate table, which no signature covers.
    OutsideSignature,
    UnsoundCertificates,  // the security directory names bytes outside the file
    UnknownCodePage,      // the code page recorded is none of the known ones
    // A file for DOS and Windows whose DOS image and payload (behind the
    // Windows viewer) hold different documents: DOS would show one, every
    // other reader the other.
    TwoDocuments,
    // A signed file whose document ends further in front of the certificate
    // table than the padding signing adds: more zero bytes lie between.
    PaddedPastSignature,
};

const char* DescribePayloadFault(PayloadFault fault);

// CRC-32 of the bytes; previous is the CRC of the bytes before them, to continue it.
uint32_t Crc32(const uint8_t* bytes, size_t length, uint32_t previous = 0);

// Bytes of payload and trailer for an image with its settings.
size_t PayloadSize(const DocumentImage& doc, const StoredSettings& settings);
// Writes PayloadSize(doc, settings) bytes: payload, then trailer; stubChecksum is the
// CRC-32 of the stub the payload follows in the file, if any.
void WritePayload(const DocumentImage& doc, const StoredSettings& settings, uint16_t codePage, uint8_t* out,
                  uint32_t stubChecksum = 0);

// The payload length and checksum from the last TrailerSize bytes of a file.
PayloadFault ReadTrailer(const uint8_t* trailer, uint32_t& length, uint32_t& checksum);

// Rebuilds the image in segment (SegmentSize bytes) from a payload, after the
// trailer's checksum is matched against the stub's CRC-32 continued over the
// payload; codePage is the one recorded (437 in the older form), and is set
// with UnknownCodePage too, so that a reader can name it. A payload of the
// Large layout leaves segment alone: doc then points into the payload, which
// must outlive it.
PayloadFault UnpackPayload(const uint8_t* payload, uint32_t length, uint32_t checksum, uint8_t* segment,
                           DocumentImage& doc, StoredSettings& settings, uint16_t& codePage,
                           uint32_t stubChecksum = 0);

// Whether two copies of a document are the same to every reader: text,
// lines, settings (display flags included) and code page (the text may start
// elsewhere in each).
bool SameDocument(const DocumentImage& a, const StoredSettings& aSettings, uint16_t aPage, const DocumentImage& b,
                  const StoredSettings& bSettings, uint16_t bPage);

// A payload that stands alone, its trailer at its end and nothing in front
// (the web page carries one so): the trailer read, its length matched
// against the bytes, then unpacked as UnpackPayload does.
PayloadFault UnpackStandalonePayload(const uint8_t* bytes, size_t length, uint8_t* segment, DocumentImage& doc,
                                     StoredSettings& settings, uint16_t& codePage);

}  // namespace selfshow::native
