#pragma once
// The document as the viewer sees it: one 64 KB segment holding the text at
// TextStart and the LineTable right behind it. Positions are 16-bit offsets
// in that segment, so every read stays inside it whatever the image holds.
#include <stddef.h>
#include <stdint.h>

namespace selfshow {

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;
constexpr uint32_t SegmentSize = 0x10000;

struct DocumentImage {
    const uint8_t* Segment;      // the whole segment, SegmentSize bytes
    uint16_t TextStart;          // position of the first text byte
    uint16_t DocumentLength;     // bytes of text
    uint16_t LineCount;          // LineTable entries: lines + 1
    uint16_t LineTablePosition;  // TextStart + DocumentLength in a valid image

    uint8_t Byte(uint16_t position) const { return Segment[position]; }
    uint16_t Word(uint16_t position) const {
        return static_cast<uint16_t>(Segment[position] |
                                     Segment[static_cast<uint16_t>(position + 1)] << 8);
    }
    // Entry i of the LineTable: the first byte of line i; the last entry is the end of the text.
    uint16_t LineStart(uint16_t line) const {
        return Word(static_cast<uint16_t>(LineTablePosition + 2 * line));
    }
    // Lines 0 to LineCount - 2 are real; the last entry only marks the end.
    bool IsRealLine(int32_t line) const { return line >= 0 && line + 1 < LineCount; }
    uint16_t RealLines() const { return LineCount ? static_cast<uint16_t>(LineCount - 1) : 0; }
};

// The settings a document brings, stored in its image and copied into the
// viewer's state at start.
constexpr size_t HeaderLineSize = 81;
constexpr size_t StatusLineSize = 119;
constexpr size_t KeySummaryCells = 63;

struct StoredSettings {
    uint8_t TextAttribute;
    uint8_t HeaderLine[HeaderLineSize];
    uint8_t StatusLine[StatusLineSize];
};

// The status line as delivered: the key summary, the position, then spaces.
void DefaultStatusLine(uint8_t (&statusLine)[StatusLineSize]);
// Title bar text centred in 80 cells with NUL padding; false if it is longer than 80.
bool CentreTitle(const uint8_t* title, size_t length, uint8_t (&headerLine)[HeaderLineSize]);

// What makes an image invalid, with the first byte position concerned.
enum class ImageFault : uint8_t {
    None,
    NoLineTable,          // LineCount is 0
    LoneCarriageReturn,   // a CR not followed by LF
    LoneLineFeed,         // an LF not preceded by CR
    MissingFinalLineEnd,  // the text does not end in CR LF
    TablePosition,        // LineTablePosition is not TextStart + DocumentLength
    TableEntry,           // an entry differs from the one derived from the text
    TooLarge,             // the image runs past the end of the segment
};

struct ImageCheck {
    ImageFault Fault;
    uint32_t Position;  // segment position of the offending byte or entry
    uint16_t Line;      // line it belongs to (counted from 0)
};

const char* DescribeFault(ImageFault fault);

// Checks every invariant of a valid image.
ImageCheck ValidateImage(const DocumentImage& image);

// Writes the LineTable derived from the text at TextStart + DocumentLength and
// sets LineCount and LineTablePosition. The caller has checked that it fits.
void DeriveLineTable(uint8_t* segment, DocumentImage& image);

}  // namespace selfshow
