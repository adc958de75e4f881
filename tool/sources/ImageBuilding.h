#pragma once
// A document image built in memory from a source text, as `selfshow build`
// and every command that reads a source make it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentImage.h"
#include "platform/CodePage.h"
#include "tool/sources/DocumentOptions.h"

namespace selfshow {

// Where the text starts in Classic images built in memory: where the classic
// layout of the format puts it, so a document of up to 59,544 bytes of text and
// line table keeps that layout; a larger one takes the Large layout. The DOS viewer's text starts there or earlier, so every text
// that loads builds for DOS; a DOS build moves the text to the viewer's own
// TextStart.
constexpr uint16_t DefaultTextStart = 0x1768;

struct LoadedDocument {
    std::unique_ptr<uint8_t[]> Segment;  // Classic: SegmentSize bytes; Large: Doc.Extent; Doc.Segment points here
    DocumentImage Doc{};
    StoredSettings Settings{};
    CodePage Page = Cp437;  // the code page the document is written in
    // The language a page names: --lang, else a Markdown front matter's
    // lang:; empty leaves it to the code page (PageLanguage).
    std::string Language;
};

// The document's text as stored: bytes of its code page, its codes, CR LF line ends.
std::vector<uint8_t> StoredText(const LoadedDocument& loaded);

// The layout an image built in memory takes: Classic when the text and its
// table fit the room behind DefaultTextStart, else Large.
DocumentLayout LayoutFor(size_t textBytes, size_t lines);

// An image in memory from a source text, read as settings.Reading says.
bool ImageFromSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, LoadedDocument& loaded,
                     std::string& error);
// The same from a text already in the code page: only the line ends change.
bool ImageFromCodePageText(const std::vector<uint8_t>& text, const BuildSettings& settings, LoadedDocument& loaded,
                        std::string& error);

// A one-line description of an image fault with its position.
std::string DescribeImageCheck(const ImageCheck& check);

}  // namespace selfshow
