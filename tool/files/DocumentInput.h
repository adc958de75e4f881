#pragma once
// Getting a document from a file of any kind: telling what it holds (a
// source, a DOS image, an executable, a page) and reading it as that.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/files/FileKind.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

// What a file given as a document is, told from its signatures and
// headers without reading its document: the kind of built file it claims
// to be, or a source. Never Other.
FileKind KindOf(const std::vector<uint8_t>& bytes);

// Whether the bytes are meant as an executable image: a document's trailer
// where FindPayloadPlace looks for one, or the MZ signature and a
// NUL among the header's bytes, which a text does not have. A text that
// merely begins with the letters MZ is a source text.
bool LooksLikeImage(const std::vector<uint8_t>& bytes);

// A file's bytes as LoadDocument reads them, not yet validated; character
// faults are described as at path. A source is read in the format
// settings.Reading.From names; a converted one (Markdown, ANSI art) is made
// even with faults, "?" in place of what has no form, and its errors are
// written to standard error: a reader wants to read it.
bool ImageFromBytes(const std::vector<uint8_t>& bytes, const BuildSettings& settings, LoadedDocument& loaded,
                    std::string& error, const std::string& path);

// A document image file, a native executable with its document, or else a
// source text in the format its name or settings.Reading.From gives; false
// unless the image is valid. Any other executable is
// refused as not a document.
bool LoadDocument(const std::string& path, const BuildSettings& settings, LoadedDocument& loaded,
                  std::string& error);

}  // namespace selfshow
