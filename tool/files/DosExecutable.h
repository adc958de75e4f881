#pragma once
// The DOS executable of a document: a 64-byte MZ header, the DOS viewer's
// image from position 100h, the text at its TextStart and the line table last.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/dos/ImageLayout.h"
#include "backends/dos/MzHeader.h"
#include "backends/dos/ViewerLayout.h"
#include "tool/sources/ImageBuilding.h"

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

// The whole file for a document: the classic layout when the text and its
// line table fit the viewer's segment, else the large layout. False, with
// the figures, when the document needs more memory than a PC has, or when
// the tool has no DOS viewer.
bool BuildDosExecutable(const LoadedDocument& document, const std::vector<std::vector<uint8_t>>& documentNotice,
                        std::vector<uint8_t>& file, std::string& error);

// Writes the notice with the document's own lines into a file that
// BuildDosExecutable made without them: the file is then the one it makes
// with them. False when they do not fit the notice area.
bool WriteDosNotice(std::vector<uint8_t>& file, const std::vector<std::vector<uint8_t>>& documentNotice,
                    std::string& error);

// The large layout's file for a stored text (CR LF line ends, the last line
// ended) with its settings and code page.
bool BuildLargeDosExecutable(const std::vector<uint8_t>& text, const StoredSettings& settings, uint16_t codePage,
                             const std::vector<std::vector<uint8_t>>& documentNotice, std::vector<uint8_t>& file,
                             std::string& error);

// The free conventional memory a DOS file of the large layout needs to show
// its document, in bytes (its program segment prefix, image, and the block
// it reads the document into, with that block's header); 0 for a file of
// another layout.
uint32_t DosFreeMemoryNeeded(const std::vector<uint8_t>& file);

// The MZ header for a load module of imageSize bytes; DOS is asked for the
// whole 64 KB segment with it, or, for the large layout's viewer, which
// takes its document's memory itself, for the module alone.
void WriteMzHeader(size_t imageSize, uint8_t (&header)[MzHeaderSize], bool wholeSegment = true);

}  // namespace selfshow
