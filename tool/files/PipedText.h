#pragma once
// Text from a pipe, shown as a pager shows it: `man bash | selfshow`,
// `cat notes.txt | selfshow`, `selfshow -`. Piped text is no document
// source: a tilde in it is a tilde, and what a terminal would make of it
// (backspace overstrike, SGR colours, a carriage return that goes back over
// the line) is made into cells and their colours. Bytes that are no text
// are shown all the same, as bytes of the code page.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/SourceConversion.h"

namespace selfshow {

// The name that stands for standard input where a document is named.
constexpr const char* StandardInputName = "-";

// The foregrounds of overstruck text, on the background of the document's
// colour: a letter struck twice (X BS X) or SGR 1 is bold, a letter struck
// over an underscore (_ BS X) or SGR 4 is underlined.
constexpr uint8_t BoldForeground = 0x0E;       // yellow
constexpr uint8_t UnderlineForeground = 0x0B;  // light cyan

// What the bytes were taken as: text (UTF-8, or the code page's bytes when
// --encoding names one), or, once a NUL or a byte that is not UTF-8 comes,
// bytes of the code page, from the first byte on.
struct PipedKind {
    bool Binary = false;
    size_t At = 0;      // the first byte that made it so
    bool Nul = false;   // that byte is a NUL, else it is not UTF-8
};

// The bytes as a document text, wrapped at 80 columns, never refused; its
// BrightBackgrounds as ANSI art would ask for them (ESC [ ?33h, SGR 100 to 107
// without SGR 5).
PipedKind ConvertPipedText(const std::vector<uint8_t>& bytes, const BuildSettings& settings, ConvertedSource& out);

// The note for standard error on bytes that are no text; empty for text.
std::string DescribePipedKind(const PipedKind& kind, const CodePage& page);

// How much of standard input came.
struct PipeInput {
    std::vector<uint8_t> Bytes;
    bool Ended = true;  // the writer closed it; false when the reader asked to see what had come
    bool Cut = false;   // it held more than the limit, of which Bytes holds the first part
};

// Reads fd to its end (at most limit bytes). While it has not ended, the
// terminal ttyFd (-1: none) says so on one line, with how many bytes have
// come, and Enter there stops the reading so that what has come is shown.
bool ReadPipe(int fd, int ttyFd, size_t limit, PipeInput& input, std::string& error);

// The piped bytes as a valid image: an image or built file as it is, a
// source in the format --from names, anything else as piped text.
bool LoadPipedDocument(const std::vector<uint8_t>& bytes, const BuildSettings& settings, LoadedDocument& loaded,
                       std::string& error);

}  // namespace selfshow
