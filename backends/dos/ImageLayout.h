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
// A document with display flags (StoredSettings::DisplayFlags) takes the
// flagged forms of those two, SsV4 of SsV2 and SsV5 of SsV3: the same
// fields, then the flags word the viewer reads at start. Every viewer holds
// that word behind its record; under the older signatures it is 0 and no
// reader looks at it, so a file without flags is what it always was.
constexpr uint8_t FlaggedLayoutSignature[4] = {'S', 's', 'V', '4'};
constexpr uint8_t FlaggedLargeLayoutSignature[4] = {'S', 's', 'V', '5'};

struct LayoutRecord {
    uint8_t Signature[4];
    uint16_t TextStart;         // first position behind the viewer: the text
    uint16_t SettingsPosition;  // StoredSettings: TextAttribute, HeaderLine, StatusLine
    uint16_t FieldsPosition;    // DocumentFields
    uint16_t NoticePosition;    // the notice area, right behind the entry code
    uint16_t NoticeSize;        // bytes of it; the builder pads with NUL behind the 1Ah
    uint16_t CodePage;          // the document's; the viewer itself shows bytes as the PC's own code page does
    uint16_t DisplayFlags;      // the flagged forms' (BrightBackgroundsFlag); 0 read from the others
};
static_assert(sizeof(LayoutRecord) == 18);
// Where the builder writes the document's code page and display flags.
constexpr uint16_t LayoutCodePagePosition = LayoutRecordPosition + offsetof(LayoutRecord, CodePage);
constexpr uint16_t LayoutFlagsPosition = LayoutRecordPosition + offsetof(LayoutRecord, DisplayFlags);

// A record's code page that is none of CodePageNumbers makes every other
// reader refuse the file; the DOS viewer refuses it too, at its start: it
// says this (through DOS, ending in '$') and ends.
constexpr uint8_t UnknownCodePageMessage[] =
    "\aThis file is damaged: the document's code page is none that this viewer knows\r\n$";

// A PC shows bytes 80h-FFh in its own active code page (DOS 3.3 and later
// can tell which). When that is not the document's, the viewer says at its
// end, after the status row is cleared, in ASCII on the row above the
// prompt, which code page to load and how; DocumentCodePageMark stands for
// the document's number, PcCodePageMark for the PC's. A PC on the
// document's code page, an older DOS and a DOS whose call fails hear nothing.
constexpr uint8_t DocumentCodePageMark = 1, PcCodePageMark = 2;
constexpr uint8_t OtherCodePageMessage[] = "This document is in code page \1, this PC shows \2: CHCP \1 or KEYB xx,\1\r\n$";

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

// The form of the record at at: the digit of its signature, SsV1 to SsV5
// (the signatures differ only there); 0 for none.
inline uint8_t RecordForm(const uint8_t* at) {
    for (size_t i = 0; i + 1 < sizeof LayoutSignature; ++i)
        if (at[i] != LayoutSignature[i]) return 0;
    return at[3] >= FirstLayoutSignature[3] && at[3] <= FlaggedLargeLayoutSignature[3] ? at[3] : 0;
}

// The display flags of the record at at: its flagged forms' word, else 0.
inline uint16_t RecordedDisplayFlags(const uint8_t* at) {
    const uint8_t form = RecordForm(at);
    const bool flagged = form == FlaggedLayoutSignature[3] || form == FlaggedLargeLayoutSignature[3];
    return flagged ? static_cast<uint16_t>(at[16] | at[17] << 8) : 0;
}

// The layout record of an image of the classic layout (segment: the whole
// 64 KB, the image from 100h), in any of its forms; false when the image
// holds none (a large layout's record included: see HasLargeLayoutRecord).
inline bool ReadLayoutRecord(const uint8_t* segment, LayoutRecord& record) {
    const uint8_t* at = segment + LayoutRecordPosition;
    const uint8_t form = RecordForm(at);
    const bool coded = form == LayoutSignature[3] || form == FlaggedLayoutSignature[3];
    if (!coded && form != FirstLayoutSignature[3]) return false;
    const auto word = [&](size_t offset) { return static_cast<uint16_t>(at[offset] | at[offset + 1] << 8); };
    for (size_t i = 0; i < sizeof record.Signature; ++i) record.Signature[i] = at[i];
    record.TextStart = word(4);
    record.SettingsPosition = word(6);
    record.FieldsPosition = word(8);
    record.NoticePosition = word(10);
    record.NoticeSize = word(12);
    record.CodePage = coded ? word(14) : DefaultCodePage;
    record.DisplayFlags = form == FlaggedLayoutSignature[3] ? word(16) : 0;
    return true;
}

// Whether the image from 100h (at least the record's 18 bytes of it) is the
// large layout's viewer, in either form.
inline bool HasLargeLayoutRecord(const uint8_t* image) {
    const uint8_t form = RecordForm(image + LayoutRecordPosition - 0x100);
    return form == LargeLayoutSignature[3] || form == FlaggedLargeLayoutSignature[3];
}

}  // namespace selfshow::dos
