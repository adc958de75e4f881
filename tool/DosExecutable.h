#pragma once
// The DOS executable of a document: a 64-byte MZ header, the DOS viewer's
// image from position 100h, the text at its TextStart and the line table last.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/dos/ImageLayout.h"
#include "backends/dos/ViewerLayout.h"
#include "tool/DocumentFile.h"
#include "backends/dos/MzHeader.h"

namespace selfshow {

constexpr size_t MzHeaderSize = mz::HeaderSize;
constexpr uint16_t ImageOrigin = 0x100;  // first position of the image in its segment

// Where an image file keeps its document: our layout record, or the fixed
// positions of the layout our record imitates.
struct DosLayout {
    uint16_t TextStart;
    uint16_t TextAttributePosition;
    uint16_t StatusLinePosition;
    uint16_t HeaderLinePosition;
    uint16_t FieldsPosition;
};

// The fixed layout: TextAttribute 100Dh, StatusLine 100Eh, HeaderLine 1095h,
// the header fields 11D7h, the text at 1768h.
constexpr DosLayout FixedDosLayout{DefaultTextStart, 0x100D, 0x100E, 0x1095, 0x11D7};

// The layout an image declares in its record, if it holds one.
bool RecordedLayout(const uint8_t* segment, dos::LayoutRecord& record, DosLayout& layout);

// The NoticeText: tool and version, rights, the document's own lines, a lone
// LF, the closing sentence, 1Ah. False when it does not fit the notice area.
bool NoticeText(const std::vector<std::vector<uint8_t>>& documentNotice, size_t room, std::vector<uint8_t>& notice,
                std::string& error);

// Whether this tool carries the DOS viewer (a build without nasm has none).
inline bool HasDosViewer() { return DosViewerImageSize != 0; }

// The whole file for a document; false, with the figures, when the document
// does not fit the viewer's segment, or when the tool has no DOS viewer.
bool BuildDosExecutable(const LoadedDocument& document, const std::vector<std::vector<uint8_t>>& documentNotice,
                        std::vector<uint8_t>& file, std::string& error);

// The MZ header for a load module of imageSize bytes.
void WriteMzHeader(size_t imageSize, uint8_t (&header)[MzHeaderSize]);

}  // namespace selfshow
