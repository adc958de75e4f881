#pragma once
// The document as the viewer sees it, in one of two layouts.
//
// Classic: one 64 KB segment holding the text at TextStart and the LineTable
// of 16-bit entries right behind it. Positions are 16-bit offsets in that
// segment, so every read stays inside it whatever the image holds.
//
// Large, for a document whose text and table do not fit one segment: the
// text, then a LineTable of 32-bit little-endian entries, entry i the offset
// of line i's first byte from the first text byte, the last entry the text's
// length. Positions are 32-bit; a read past the image's Extent gives CR, so
// every scan along a line ends inside it whatever the image holds.
#include <stddef.h>
#include <stdint.h>

namespace selfshow {

constexpr uint8_t CR = 0x0D;
constexpr uint8_t LF = 0x0A;
constexpr uint32_t SegmentSize = 0x10000;

enum class DocumentLayout : uint8_t { Classic, Large };

// The most a document holds, in either layout: bytes of text (CR LF line ends
// included) and lines. Seven digits of line number hold every line.
constexpr uint32_t LargestText = 64u * 1024 * 1024;
constexpr uint32_t MostLines = 4u * 1024 * 1024;

// Bytes of one LineTable entry.
constexpr uint32_t EntrySize(DocumentLayout layout) { return layout == DocumentLayout::Classic ? 2 : 4; }

struct DocumentImage {
    const uint8_t* Segment;      // Classic: the whole segment, SegmentSize bytes; Large: Extent bytes
    uint32_t TextStart;          // position of the first text byte
    uint32_t DocumentLength;     // bytes of text
    uint32_t LineCount;          // LineTable entries: lines + 1
    uint32_t LineTablePosition;  // TextStart + DocumentLength in a valid image
    DocumentLayout Layout = DocumentLayout::Classic;
    uint32_t Extent = SegmentSize;  // the bytes at Segment the viewer may read

    // A Classic image's Extent is the whole segment, so its positions wrap
    // within it and never reach the CR.
    uint8_t Byte(uint32_t position) const {
        const uint32_t at = Layout == DocumentLayout::Classic ? position & 0xFFFF : position;
        return at < Extent ? Segment[at] : CR;
    }
    // Classic: the 16-bit word at position, its second byte wrapping within the segment.
    uint16_t Word(uint16_t position) const {
        return static_cast<uint16_t>(Segment[position] | Segment[static_cast<uint16_t>(position + 1)] << 8);
    }
    // Entry i of the LineTable as a position: the first byte of line i; the
    // last entry is the end of the text.
    uint32_t LineStart(uint32_t line) const;
    // Lines 0 to LineCount - 2 are real; the last entry only marks the end.
    bool IsRealLine(int64_t line) const { return line >= 0 && line + 1 < int64_t{LineCount}; }
    uint32_t RealLines() const { return LineCount ? LineCount - 1 : 0; }
};

// What each layout's status line and line-number prompt hold. The Row figure
// ends in cell 70 (RowDigitsEnd) in both; the key summary is what --status
// and ~/F replace, from cell 0.
struct LayoutFigures {
    uint8_t KeySummaryCells;
    uint8_t RowDigits;
    uint8_t LineNumberCells;
};
constexpr LayoutFigures ClassicFigures{63, 4, 4};
constexpr LayoutFigures LargeFigures{60, 7, 7};
constexpr const LayoutFigures& FiguresOf(DocumentLayout layout) {
    return layout == DocumentLayout::Classic ? ClassicFigures : LargeFigures;
}

// The settings a document brings, stored in its image and copied into the
// viewer's state at start.
constexpr size_t HeaderLineSize = 81;
constexpr size_t StatusLineSize = 119;
constexpr size_t KeySummaryCells = ClassicFigures.KeySummaryCells;  // the most any layout takes

// The display flags a file records beside its settings (the DOS layout
// record's flagged forms, the payload's flag byte); a file that records none
// has them all clear.
constexpr uint8_t BrightBackgroundsFlag = 0x01;  // bit 7 of an attribute is a bright background, not blinking

struct StoredSettings {
    uint8_t TextAttribute;
    uint8_t HeaderLine[HeaderLineSize];
    uint8_t StatusLine[StatusLineSize];
    // BrightBackgroundsFlag and the rest: what the viewer asks of the screen.
    // Not part of the DOS viewer's settings block, which holds the three above.
    uint8_t DisplayFlags = 0;

    bool BrightBackgrounds() const { return (DisplayFlags & BrightBackgroundsFlag) != 0; }
};

// The status line as delivered for the layout: the key summary, the
// position, then spaces.
void DefaultStatusLine(uint8_t (&statusLine)[StatusLineSize], DocumentLayout layout = DocumentLayout::Classic);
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
    TooLarge,             // the image runs past the end of the segment (Large: its Extent)
    OverLimits,           // Large: more text than LargestText or more lines than MostLines
};

struct ImageCheck {
    ImageFault Fault;
    uint32_t Position;  // position of the offending byte or entry
    uint32_t Line;      // line it belongs to (counted from 0)
};

const char* DescribeFault(ImageFault fault);

// Checks every invariant of a valid image.
ImageCheck ValidateImage(const DocumentImage& image);

// Bytes a Large image of the text takes: the text and its table.
constexpr uint64_t LargeImageSize(uint64_t textBytes, uint64_t lines) { return textBytes + 4 * (lines + 1); }

// Writes the LineTable derived from the text at TextStart + DocumentLength and
// sets LineCount and LineTablePosition (and, Large, Extent). The caller has
// set Layout and checked that the table fits.
void DeriveLineTable(uint8_t* segment, DocumentImage& image);

}  // namespace selfshow
