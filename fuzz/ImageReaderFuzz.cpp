// The image reader against any bytes: read as a source text or as an image
// file they give a valid image or a clean error; taken as a segment whose
// header fields say anything, ValidateImage must agree with a second,
// line-by-line reading of the invariants.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backends/native/Payload.h"
#include "tool/files/ImageFile.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace {

using namespace selfshow;

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "image reader: %s\n", what);
    std::abort();
}

// Line by line from the table: each entry rises above the one before, every
// line is text without CR or LF followed by CR LF, and the table sits
// right behind the text inside the segment (Large: inside the extent and
// the limits).
bool LinesAreValid(const DocumentImage& image) {
    const bool classic = image.Layout == DocumentLayout::Classic;
    const uint64_t textEnd = uint64_t{image.TextStart} + image.DocumentLength;
    const uint64_t room = classic ? SegmentSize : image.Extent;
    if (image.LineCount == 0 || textEnd + uint64_t{EntrySize(image.Layout)} * image.LineCount > room) return false;
    if (!classic && (image.DocumentLength > LargestText || image.LineCount > MostLines + 1)) return false;
    if (image.LineTablePosition != textEnd || image.LineStart(0) != image.TextStart) return false;
    for (uint32_t line = 0; line + 1 < image.LineCount; ++line) {
        const uint32_t start = image.LineStart(line), end = image.LineStart(line + 1);
        if (end < start + 2 || end > textEnd) return false;
        for (uint32_t p = start; p + 2 < end; ++p) {
            const uint8_t b = image.Byte(p);
            if (b == CR || b == LF) return false;
        }
        if (image.Byte(end - 2) != CR || image.Byte(end - 1) != LF) return false;
    }
    return image.LineStart(image.LineCount - 1) == textEnd;
}

void CheckVerdict(const DocumentImage& image) {
    const ImageCheck check = ValidateImage(image);
    Require((check.Fault == ImageFault::None) == LinesAreValid(image), "ValidateImage disagrees with the lines");
    if (check.Fault != ImageFault::None) Require(!DescribeImageCheck(check).empty(), "a fault without a description");
}

void CheckLoaded(const LoadedDocument& loaded) {
    Require(loaded.Doc.Segment == loaded.Segment.get(), "the image does not point at its own segment");
    Require(ValidateImage(loaded.Doc).Fault == ImageFault::None, "a loaded image is not valid");
    Require(LinesAreValid(loaded.Doc), "a loaded image breaks an invariant");
}

void ReadAsSource(const std::vector<uint8_t>& bytes) {
    LoadedDocument loaded;
    std::string error;
    if (ImageFromSource(bytes, BuildSettings{}, loaded, error)) CheckLoaded(loaded);
    else Require(!error.empty(), "a source text refused without a message");
}

void ReadAsFile(const std::vector<uint8_t>& bytes) {
    LoadedDocument loaded;
    std::string error;
    if (ImageFromFile(bytes, loaded, error)) CheckLoaded(loaded);
    else Require(!error.empty(), "an image file refused without a message");
}

// The native executable's payload reader on any bytes, with the checksum
// made to match them so that the header's lies get past it: it refuses them,
// or unpacks into the segment (a heap block of exactly its size) without a
// byte outside it, and what it unpacked gets the same verdict as any image.
void ReadAsPayload(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > native::LargestPayload) return;
    const auto segment = std::make_unique<uint8_t[]>(SegmentSize);
    DocumentImage doc{};
    StoredSettings settings{};
    const uint32_t length = static_cast<uint32_t>(bytes.size());
    const uint32_t checksum = native::Crc32(bytes.data(), bytes.size());
    uint16_t codePage = 0;
    if (native::UnpackPayload(bytes.data(), length, checksum, segment.get(), doc, settings, codePage) !=
        native::PayloadFault::None)
        return;
    if (doc.Layout == DocumentLayout::Large)
        Require(doc.Segment == bytes.data() + native::LargeHeaderSize &&
                    doc.Extent == length - native::LargeHeaderSize,
                "a Large payload's image is not where it lies in the payload");
    else
        Require(doc.Segment == segment.get(), "an unpacked payload does not point at its segment");
    CheckVerdict(doc);
}

uint8_t Segment[SegmentSize];

uint16_t WordAt(const uint8_t* data, size_t at) { return static_cast<uint16_t>(data[at] | data[at + 1] << 8); }

// The first 8 bytes are TextStart, DocumentLength, LineCount and
// LineTablePosition; the rest is laid down from TextStart on.
void ReadAsSegment(const uint8_t* data, size_t size) {
    if (size < 8) return;
    std::memset(Segment, 0, sizeof Segment);
    DocumentImage image{Segment, WordAt(data, 0), WordAt(data, 2), WordAt(data, 4), WordAt(data, 6)};
    for (size_t i = 8; i < size; ++i) Segment[static_cast<uint16_t>(image.TextStart + i - 8)] = data[i];
    CheckVerdict(image);
}

// A true image whose header or table is then made to lie: the first two
// bytes pick the field and the amount, the rest is the text.
void ReadWithALie(const uint8_t* data, size_t size) {
    if (size < 3) return;
    const uint8_t field = data[0], delta = data[1];
    const size_t length = size - 2;
    if (DefaultTextStart + length + 2 * (length + 1) > SegmentSize) return;
    std::memset(Segment, 0, sizeof Segment);
    std::memcpy(Segment + DefaultTextStart, data + 2, length);
    DocumentImage image{Segment, DefaultTextStart, static_cast<uint16_t>(length), 0, 0};
    DeriveLineTable(Segment, image);
    const uint16_t lie = static_cast<uint16_t>(int8_t(delta));
    switch (field % 4) {
    case 0: image.LineCount = static_cast<uint16_t>(image.LineCount + lie); break;
    case 1: image.LineTablePosition = static_cast<uint16_t>(image.LineTablePosition + lie); break;
    case 2: image.DocumentLength = static_cast<uint16_t>(image.DocumentLength + lie); break;
    case 3: {
        const uint16_t entry = static_cast<uint16_t>(image.LineTablePosition + 2 * ((field >> 2) % image.LineCount));
        Segment[entry] = static_cast<uint8_t>(Segment[entry] + delta);
        break;
    }
    }
    CheckVerdict(image);
}

}  // namespace

// A Large payload of the bytes behind the first four: those four choose how
// many of them are the line table (32-bit entries at the end), the rest is
// the text, so that the header's figures always add up to the payload and
// the image's own invariants decide, under a matching checksum.
void ReadAsLargePayload(const uint8_t* data, size_t size) {
    if (size < 4) return;
    const size_t body = size - 4;
    const uint32_t entries = static_cast<uint32_t>((data[0] | data[1] << 8 | data[2] << 16 | uint32_t{data[3]} << 24) %
                                                   (body / 4 + 1));
    const uint32_t textBytes = static_cast<uint32_t>(body - 4 * size_t{entries});
    std::vector<uint8_t> payload(native::LargeHeaderSize, 0);
    payload[0] = payload[1] = 0xFF;
    payload[native::CodePageFieldPosition] = DefaultCodePage & 0xFF;
    payload[native::CodePageFieldPosition + 1] = DefaultCodePage >> 8;
    for (int i = 0; i < 4; ++i) {
        payload[native::LargeLengthPosition + i] = static_cast<uint8_t>(textBytes >> (8 * i));
        payload[native::LargeCountPosition + i] = static_cast<uint8_t>(entries >> (8 * i));
    }
    payload.insert(payload.end(), data + 4, data + size);
    ReadAsPayload(payload);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::vector<uint8_t> rest(data + 1, data + size);
    switch (data[0] % 4) {
    case 0: ReadAsSource(rest); break;
    case 1:
        ReadAsFile(rest);
        ReadAsPayload(rest);
        ReadAsLargePayload(data + 1, size - 1);
        break;
    case 2: ReadAsSegment(data + 1, size - 1); break;
    case 3: ReadWithALie(data + 1, size - 1); break;
    }
    return 0;
}
