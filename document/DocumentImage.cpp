/*
 * Builds and checks the table of line starts that lies behind the text, and fills the default
 * status line and the title bar. DeriveLineTable and ValidateImage share one rule: entry 0 is
 * TextStart, and each LF adds an entry for the position behind it, so the last entry is the end of
 * the text. DeriveLineTable looks at LFs alone; it is ValidateImage that insists on CR LF pairs.
 */
#include "document/DocumentImage.h"

namespace selfshow {

namespace {

// The part before Row= is 63 bytes, the same as KeySummaryCells, so a change in its length moves
// the position display.
constexpr uint8_t StoredKeySummary[] =
    "Esc=Quit,T=Write,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,Row=0000,Col=000";

void StoreWord(uint8_t* segment, uint16_t position, uint16_t value) {
    segment[position] = static_cast<uint8_t>(value);
    // Low byte first, as DocumentImage::Word reads it; the cast wraps at the segment's end.
    segment[static_cast<uint16_t>(position + 1)] = static_cast<uint8_t>(value >> 8);
}

ImageCheck Fault(ImageFault fault, uint32_t position, uint16_t line) {
    return ImageCheck{fault, position, line};
}

}  // namespace

void DefaultStatusLine(uint8_t (&statusLine)[StatusLineSize]) {
    for (size_t i = 0; i < StatusLineSize; ++i) statusLine[i] = ' ';
    // The bound leaves out the literal's NUL, so the cells behind the text stay spaces.
    for (size_t i = 0; i + 1 < sizeof StoredKeySummary; ++i) statusLine[i] = StoredKeySummary[i];
}

bool CentreTitle(const uint8_t* title, size_t length, uint8_t (&headerLine)[HeaderLineSize]) {
    if (length > 80) return false;
    for (size_t i = 0; i < HeaderLineSize; ++i) headerLine[i] = 0;
    // An odd spare cell goes to the right: 5 characters start at cell 37, with 38 cells behind
    // them.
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
    }
    return "invalid";
}

ImageCheck ValidateImage(const DocumentImage& image) {
    // Kept in 32 bits so that a sum past 64 KB shows up as TooLarge instead of wrapping.
    const uint32_t textEnd = uint32_t{image.TextStart} + image.DocumentLength;
    if (textEnd + 2u * image.LineCount > SegmentSize)
        return Fault(ImageFault::TooLarge, textEnd + 2u * image.LineCount, 0);
    if (image.LineCount == 0) return Fault(ImageFault::NoLineTable, image.LineTablePosition, 0);
    if (image.LineTablePosition != textEnd)
        return Fault(ImageFault::TablePosition, image.LineTablePosition, 0);

    // Walk the text once, deriving each entry and comparing it with the stored one.
    uint16_t line = 0;
    if (image.LineStart(0) != image.TextStart) return Fault(ImageFault::TableEntry, image.LineTablePosition, 0);
    for (uint32_t p = image.TextStart; p < textEnd; ++p) {
        const uint8_t b = image.Byte(static_cast<uint16_t>(p));
        if (b == CR) {
            // The bound is tested first, so a CR at the very end is not paired with a table byte
            // that happens to be LF.
            if (p + 1 >= textEnd || image.Byte(static_cast<uint16_t>(p + 1)) != LF)
                return Fault(ImageFault::LoneCarriageReturn, p, line);
        } else if (b == LF) {
            if (p == image.TextStart || image.Byte(static_cast<uint16_t>(p - 1)) != CR)
                return Fault(ImageFault::LoneLineFeed, p, line);
            ++line;
            const uint32_t entry = image.LineTablePosition + 2u * line;
            // With TextStart 256 and the text "ab" CR LF, the LF is at 259 and entry 1 must be
            // 260. Testing the count first keeps the read inside the table.
            if (line >= image.LineCount || image.LineStart(line) != p + 1)
                return Fault(ImageFault::TableEntry, entry, line);
        }
    }
    // Testing the LF is enough, since the loop has already found a CR before it. An empty text
    // passes with its single entry.
    if (image.DocumentLength != 0 && image.Byte(static_cast<uint16_t>(textEnd - 1)) != LF)
        return Fault(ImageFault::MissingFinalLineEnd, textEnd - 1, line);
    // A table with too few entries fails in the loop; this catches one with entries left over.
    if (uint32_t{line} + 1 != image.LineCount)
        return Fault(ImageFault::TableEntry, image.LineTablePosition + 2u * (line + 1u), line);
    return Fault(ImageFault::None, 0, 0);
}

void DeriveLineTable(uint8_t* segment, DocumentImage& image) {
    const uint16_t tableAt = static_cast<uint16_t>(image.TextStart + image.DocumentLength);
    image.LineTablePosition = tableAt;
    uint16_t entries = 0;
    StoreWord(segment, tableAt, image.TextStart);
    ++entries;
    // Stopping at tableAt keeps the entries being written from being scanned as text, where a byte
    // of 0x0A would count as a line end.
    for (uint32_t p = image.TextStart; p < tableAt; ++p) {
        if (segment[p] == LF) {
            StoreWord(segment, static_cast<uint16_t>(tableAt + 2 * entries), static_cast<uint16_t>(p + 1));
            ++entries;
        }
    }
    image.LineCount = entries;
}

}  // namespace selfshow
