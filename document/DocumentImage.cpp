/*
 * Builds, reads and checks the line table that sits right behind a document's text, and fills the
 * default header and status lines. DeriveLineTable walks the text and writes one entry per line
 * start through StoreEntry; LineStart turns an entry back into a position. ValidateImage repeats
 * that walk without writing, compares each stored entry with the text, and returns the first fault
 * met. Both table forms pass through the same functions, which branch on Layout, so StoreEntry and
 * LineStart must stay exact inverses.
 */
#include "document/DocumentImage.h"

namespace selfshow {

namespace {

// The key summaries as delivered. The Large layout drops the commas between
// the arrows, so the Row figure gets seven digits and still ends in cell 70.
constexpr uint8_t ClassicKeySummary[] =
    "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0000,Col=000";
constexpr uint8_t LargeKeySummary[] =
    "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18\x19\x1A\x1B,PgUp,PgDn,Home,End,Row=0000000,Col=000";
// DefaultStatusLine takes its copy length from the Classic string for both layouts, so unequal
// sizes would cut one short or read past its end.
static_assert(sizeof ClassicKeySummary == sizeof LargeKeySummary, "both status lines end in the same cell");

// Classic entries hold the absolute position, Large ones the offset from TextStart. With TextStart
// 0x100 and a line at 0x105, Classic stores 05 01 and Large stores 05 00 00 00. LineTablePosition
// must already be set.
void StoreEntry(uint8_t* segment, const DocumentImage& image, uint32_t line, uint32_t start) {
    if (image.Layout == DocumentLayout::Classic) {
        const uint16_t position = static_cast<uint16_t>(image.LineTablePosition + 2 * line);
        segment[position] = static_cast<uint8_t>(start);
        segment[static_cast<uint16_t>(position + 1)] = static_cast<uint8_t>(start >> 8);
        return;
    }
    const uint32_t offset = start - image.TextStart;
    uint8_t* entry = segment + image.LineTablePosition + 4 * line;
    for (int i = 0; i < 4; ++i) entry[i] = static_cast<uint8_t>(offset >> (8 * i));
}

ImageCheck Fault(ImageFault fault, uint32_t position, uint32_t line) { return ImageCheck{fault, position, line}; }

// Where the image's bytes end: past the segment, or (Large) past the Extent
// or the limits, is a fault. 32-bit arithmetic only, which cannot overflow
// once each figure is bounded.
ImageCheck CheckExtent(const DocumentImage& image) {
    if (image.Layout == DocumentLayout::Classic) {
        const bool each = image.TextStart <= SegmentSize && image.DocumentLength <= SegmentSize &&
                          image.LineCount <= SegmentSize;
        // Bounding each figure by 0x10000 keeps this sum at 0x40000 or less. An image ending
        // exactly at SegmentSize still fits.
        const uint32_t imageEnd = image.TextStart + image.DocumentLength + 2 * image.LineCount;
        if (!each || imageEnd > SegmentSize) return Fault(ImageFault::TooLarge, each ? imageEnd : SegmentSize, 0);
        return Fault(ImageFault::None, 0, 0);
    }
    // The table has one entry more than there are lines, hence the + 1.
    if (image.DocumentLength > LargestText || image.LineCount > MostLines + 1)
        return Fault(ImageFault::OverLimits, image.TextStart, 0);
    // Each comparison guards the subtraction after it from wrapping below zero. Dividing the room
    // left, rather than multiplying LineCount, avoids overflow: 43 bytes left hold 10 entries.
    const bool fits = image.TextStart <= image.Extent && image.Extent - image.TextStart >= image.DocumentLength &&
                      (image.Extent - image.TextStart - image.DocumentLength) / 4 >= image.LineCount;
    if (!fits) return Fault(ImageFault::TooLarge, image.Extent, 0);
    return Fault(ImageFault::None, 0, 0);
}

}  // namespace

uint32_t DocumentImage::LineStart(uint32_t line) const {
    if (Layout == DocumentLayout::Classic) {
        return Word(static_cast<uint16_t>(LineTablePosition + 2 * line));
    }
    // A 32-bit offset from the text's start; 0 where it would reach past the Extent.
    const uint32_t at = LineTablePosition + 4 * line;
    // Testing at > Extent first keeps Extent - at from wrapping; all four bytes of the entry must
    // lie inside.
    if (at > Extent || Extent - at < 4) return TextStart;
    return TextStart + (uint32_t{Segment[at]} | uint32_t{Segment[at + 1]} << 8 | uint32_t{Segment[at + 2]} << 16 |
                        uint32_t{Segment[at + 3]} << 24);
}

void DefaultStatusLine(uint8_t (&statusLine)[StatusLineSize], DocumentLayout layout) {
    const uint8_t* summary = layout == DocumentLayout::Classic ? ClassicKeySummary : LargeKeySummary;
    for (size_t i = 0; i < StatusLineSize; ++i) statusLine[i] = ' ';
    // Stops before the string's NUL, so 79 cells are written and the remaining 40 keep their
    // spaces.
    for (size_t i = 0; i + 1 < sizeof ClassicKeySummary; ++i) statusLine[i] = summary[i];
}

// A title that is too long leaves headerLine untouched. Cell 80 is always NUL, even for a full
// 80-byte title.
bool CentreTitle(const uint8_t* title, size_t length, uint8_t (&headerLine)[HeaderLineSize]) {
    if (length > 80) return false;
    for (size_t i = 0; i < HeaderLineSize; ++i) headerLine[i] = 0;
    // An odd remainder goes to the right: 5 bytes start at cell 37, leaving 37 cells before and 38
    // after.
    size_t left = (80 - length) / 2;
    for (size_t i = 0; i < length; ++i) headerLine[left + i] = title[i];
    return true;
}

const char* DescribeFault(ImageFault fault) {
    switch (fault) {
    case ImageFault::None: return "valid";
    case ImageFault::NoLineTable: return "the line table has no entries";
    case ImageFault::LoneCarriageReturn: return "a CR without its LF";
    case ImageFault::LoneLineFeed: return "an LF without a CR before it";
    case ImageFault::MissingFinalLineEnd: return "the text does not end in CR LF";
    case ImageFault::TablePosition: return "the line table does not follow the text";
    case ImageFault::TableEntry: return "a line table entry does not match the text";
    case ImageFault::TooLarge: return "the image does not fit in its 64 KB segment";
    case ImageFault::OverLimits: return "the document holds more text or lines than selfshow holds";
    }
    return "invalid";
}

ImageCheck ValidateImage(const DocumentImage& image) {
    const ImageCheck extent = CheckExtent(image);
    // Must come first: the walk below indexes the segment directly, without the bounds test in
    // Byte.
    if (extent.Fault != ImageFault::None) return extent;
    const uint32_t entrySize = EntrySize(image.Layout);
    const uint32_t textEnd = image.TextStart + image.DocumentLength;
    if (image.LineCount == 0) return Fault(ImageFault::NoLineTable, image.LineTablePosition, 0);
    if (image.LineTablePosition != textEnd)
        return Fault(ImageFault::TablePosition, image.LineTablePosition, 0);

    // Walk the text once, deriving each entry and comparing it with the
    // stored one. The extent is checked: the text lies inside the segment (or
    // the Large image) without wrapping, and is read directly.
    const uint8_t* at = image.Segment;
    uint32_t line = 0;
    if (image.LineStart(0) != image.TextStart) return Fault(ImageFault::TableEntry, image.LineTablePosition, 0);
    for (uint32_t p = image.TextStart; p < textEnd; ++p) {
        const uint8_t b = at[p];
        if (b > CR) continue;  // most bytes: neither line end
        if (b == CR) {
            if (p + 1 >= textEnd || at[p + 1] != LF) return Fault(ImageFault::LoneCarriageReturn, p, line);
        } else if (b == LF) {
            // The TextStart test keeps the look back at p - 1 inside the text.
            if (p == image.TextStart || at[p - 1] != CR) return Fault(ImageFault::LoneLineFeed, p, line);
            ++line;
            const uint32_t entry = image.LineTablePosition + entrySize * line;
            // Here line is already the one after this LF. Its number is tested before LineStart so
            // that no entry beyond the table is compared.
            if (line >= image.LineCount || image.LineStart(line) != p + 1)
                return Fault(ImageFault::TableEntry, entry, line);
        }
    }
    // Testing for LF alone is enough, since the walk has shown that every LF follows a CR. Empty
    // text passes with a single entry.
    if (image.DocumentLength != 0 && at[textEnd - 1] != LF)
        return Fault(ImageFault::MissingFinalLineEnd, textEnd - 1, line);
    // The walk has already refused a table that is too short, so this catches surplus entries.
    // "A", CR, LF, "B", CR, LF leaves line at 2 and needs exactly 3 entries.
    if (line + 1 != image.LineCount)
        return Fault(ImageFault::TableEntry, image.LineTablePosition + entrySize * (line + 1), line);
    return Fault(ImageFault::None, 0, 0);
}

void DeriveLineTable(uint8_t* segment, DocumentImage& image) {
    const uint32_t tableAt = image.Layout == DocumentLayout::Classic
                                 ? static_cast<uint16_t>(image.TextStart + image.DocumentLength)
                                 : image.TextStart + image.DocumentLength;
    // Set before the first StoreEntry, which computes where to write from it.
    image.LineTablePosition = tableAt;
    uint32_t entries = 0;
    StoreEntry(segment, image, entries++, image.TextStart);
    // Reads stop at tableAt, so entries just written are never scanned as text. Only LF is looked
    // for; pairing it with CR is left to ValidateImage.
    for (uint32_t p = image.TextStart; p < tableAt; ++p)
        if (segment[p] == LF) StoreEntry(segment, image, entries++, p + 1);
    image.LineCount = image.Layout == DocumentLayout::Classic ? static_cast<uint16_t>(entries) : entries;
    if (image.Layout == DocumentLayout::Large) image.Extent = tableAt + 4 * entries;
}

}  // namespace selfshow
