#pragma once
// Where the DOS viewer keeps what the builder fills in. The builder reads the
// positions from the layout record in the entry code, so a file stays
// readable whatever size later viewers have.
#include <stddef.h>
#include <stdint.h>

#include "platform/CodePage.h"

namespace selfshow::dos {

// Behind the 2-byte short jump at 100h that starts the entry code. The
// record's second form (SsV2) adds the document's code page; a file with the
// first (SsV1) was written before the code page was recorded, and is 437.
constexpr uint16_t LayoutRecordPosition = 0x102;
constexpr uint8_t LayoutSignature[4] = {'S', 's', 'V', '2'};
constexpr uint8_t FirstLayoutSignature[4] = {'S', 's', 'V', '1'};
// The record of the large layout's viewer (SsV3): the same fields as SsV2,
// TextStart then naming the end of the image, and LargeDocumentFields at
// FieldsPosition. The text and its line table stay in the file behind the
// image; the viewer reads them into a block of memory it takes at start.
constexpr uint8_t LargeLayoutSignature[4] = {'S', 's', 'V', '3'};

struct LayoutRecord {
    uint8_t Signature[4];
    uint16_t TextStart;         // first position behind the viewer: the text
    uint16_t SettingsPosition;  // StoredSettings: TextAttribute, HeaderLine, StatusLine
    uint16_t FieldsPosition;    // DocumentFields
    uint16_t NoticePosition;    // the notice area, right behind the entry code
    uint16_t NoticeSize;        // bytes of it; the builder pads with NUL behind the 1Ah
    uint16_t CodePage;          // the document's; the viewer itself shows bytes as the PC's own code page does
};
static_assert(sizeof(LayoutRecord) == 16);
// Where the builder writes the document's code page.
constexpr uint16_t LayoutCodePagePosition = LayoutRecordPosition + offsetof(LayoutRecord, CodePage);

// A record's code page that is none of CodePageNumbers makes every other
// reader refuse the file; the DOS viewer refuses it too, at its start: it
// says this (through DOS, ending in '$') and ends.
constexpr uint8_t UnknownCodePageMessage[] =
    "\aThis file is damaged: the document's code page is none that this viewer knows\r\n$";

// The header fields the builder stores: consecutive 16-bit words.
struct DocumentFields {
    uint16_t DocumentLength;
    uint16_t LineCount;
    uint16_t LineTablePosition;
};
static_assert(sizeof(DocumentFields) == 6);

// The large layout's fields: consecutive little-endian words and double
// words. The file holds the text from TextPosition (a whole number of
// paragraphs into the file), NUL bytes up to LineTableOffset, then LineCount
// 32-bit entries, each a line's first byte counted from the first text byte.
#pragma pack(push, 1)
struct LargeDocumentFields {
    uint32_t DocumentLength;
    uint32_t LineCount;
    uint32_t TextPosition;        // in the file
    uint32_t LineTableOffset;     // DocumentLength rounded up to a paragraph
    uint16_t DocumentParagraphs;  // the block the viewer reads text and table into
};
#pragma pack(pop)
static_assert(sizeof(LargeDocumentFields) == 18);

constexpr uint32_t ParagraphSize = 16;
// The viewer reaches a line from a segment register set at its first byte,
// whose offset is then below 16: a line, with its CR LF, fills at most the
// rest of that segment.
constexpr uint32_t LongestLargeLine = 0x10000 - (ParagraphSize - 1) - 2;
// Conventional memory: no PC gives a program more, so the builder refuses a
// document that would need more than this free.
constexpr uint32_t ConventionalMemory = 640 * 1024;

// The layout record of an image of the classic layout (segment: the whole
// 64 KB, the image from 100h), in either form; false when the image holds
// none (a large layout's record included: see HasLargeLayoutRecord).
inline bool ReadLayoutRecord(const uint8_t* segment, LayoutRecord& record) {
    const uint8_t* at = segment + LayoutRecordPosition;
    const auto carries = [&](const uint8_t (&signature)[4]) {
        for (size_t i = 0; i < sizeof signature; ++i)
            if (at[i] != signature[i]) return false;
        return true;
    };
    const bool second = carries(LayoutSignature);
    if (!second && !carries(FirstLayoutSignature)) return false;
    const auto word = [&](size_t offset) { return static_cast<uint16_t>(at[offset] | at[offset + 1] << 8); };
    for (size_t i = 0; i < sizeof record.Signature; ++i) record.Signature[i] = at[i];
    record.TextStart = word(4);
    record.SettingsPosition = word(6);
    record.FieldsPosition = word(8);
    record.NoticePosition = word(10);
    record.NoticeSize = word(12);
    record.CodePage = second ? word(14) : DefaultCodePage;
    return true;
}

// Whether the image from 100h (at least the record's 16 bytes of it) is the
// large layout's viewer.
inline bool HasLargeLayoutRecord(const uint8_t* image) {
    for (size_t i = 0; i < sizeof LargeLayoutSignature; ++i)
        if (image[LayoutRecordPosition - 0x100 + i] != LargeLayoutSignature[i]) return false;
    return true;
}

}  // namespace selfshow::dos
