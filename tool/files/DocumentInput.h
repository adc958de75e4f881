#pragma once
// Getting a document from a file of any kind: reading the whole input, telling
// what it holds (a source, a DOS image, an executable, a page) and reading
// the document back out of a built file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/native/Payload.h"
#include "tool/sources/DocumentFile.h"

namespace selfshow {

// The code page a file records, into loaded.Page; false, with what is wrong
// in error, when the number is none of the known code pages.
bool TakeRecordedCodePage(uint16_t number, LoadedDocument& loaded, std::string& error);
// After a payload is unpacked: a Large image, which points into the payload,
// copied into loaded.Segment, so that the loaded document owns its bytes.
void KeepUnpackedImage(LoadedDocument& loaded);
// After a payload is unpacked: its code page into loaded.Page, or what is
// wrong with the payload in error.
bool TakePayloadCodePage(terminal::PayloadFault fault, uint16_t codePage, LoadedDocument& loaded, std::string& error);

// Reads an image file (a DOS executable of the document-image layout, or an
// executable with the document appended), with the code page it records (437
// where it records none: the classic layout, files written before the code
// page was recorded).
bool ImageFromFile(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error);
// Reads the document a native executable carries behind its viewer stub.
bool ImageFromNativeExecutable(const std::vector<uint8_t>& file, LoadedDocument& loaded, std::string& error);

// What a file given as a document holds, told from its first bytes.
enum class DocumentKind : uint8_t { Source, DosImage, Executable, WebPage };
DocumentKind KindOf(const std::vector<uint8_t>& bytes);

// Where an executable's document may lie. Unsigned, its trailer ends the
// file; in a signed PE file the document must end where the certificate
// table begins (less the padding signing adds), and a trailer that ends the
// file in or behind the table refuses the file (Fault), as does a security
// directory naming bytes outside the file.
struct PayloadPlace {
    size_t TrailerEnd = 0;  // where a document trailer ends; 0 when none ends where one must
    size_t SignedEnd = 0;   // where a signature's cover ends: the certificate table's start, or the file's end
    terminal::PayloadFault Fault = terminal::PayloadFault::None;
};
PayloadPlace FindPayloadPlace(const std::vector<uint8_t>& file);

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

// The most bytes of input a reader takes: room for the largest text as UTF-8
// or a source's codes, or an executable carrying it. Readers take one byte
// more, to tell a file that is too large; what the text comes to is checked
// against LargestText and MostLines when the image is made.
constexpr size_t LargestInput = 4 * size_t{LargestText};

// Reads a whole input of at most LargestInput bytes: a regular file, a pipe or
// a terminal. A directory, a device or a larger input is refused with the
// figures, after reading no more than LargestInput + 1 bytes. The file is
// remembered as an input, which no output may replace.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

}  // namespace selfshow
