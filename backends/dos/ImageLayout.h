#pragma once
// Where the DOS viewer keeps what the builder fills in. The builder reads the
// positions from the layout record in the entry code, so a file stays
// readable whatever size later viewers have.
#include <stdint.h>

namespace selfshow::dos {

// Behind the 2-byte short jump at 100h that starts the entry code.
constexpr uint16_t LayoutRecordPosition = 0x102;
constexpr uint8_t LayoutSignature[4] = {'S', 's', 'V', '1'};

struct LayoutRecord {
    uint8_t Signature[4];
    uint16_t TextStart;         // first position behind the viewer: the text
    uint16_t SettingsPosition;  // StoredSettings: TextAttribute, HeaderLine, StatusLine
    uint16_t FieldsPosition;    // DocumentFields
    uint16_t NoticePosition;    // the notice area, right behind the entry code
    uint16_t NoticeSize;        // bytes of it; the builder pads with NUL behind the 1Ah
};
static_assert(sizeof(LayoutRecord) == 14);

// The header fields the builder stores: consecutive 16-bit words.
struct DocumentFields {
    uint16_t DocumentLength;
    uint16_t LineCount;
    uint16_t LineTablePosition;
};
static_assert(sizeof(DocumentFields) == 6);

}  // namespace selfshow::dos
