#pragma once
// Reading a source text as every command reads it: its format, its
// encoding into the document's code page, its tabs and its line ends.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "tool/sources/Encoding.h"

namespace selfshow {

// What a source is written in: a document text with its codes, Markdown
// (turned into a designed document) or ANSI art. ByName: told by the name's
// extension (SourceFormatFor), a document text when nothing says otherwise.
enum class SourceFormat : uint8_t { ByName, Text, Markdown, Ansi };

// How a source text is read, by every command alike: UTF-8 converted into
// the document's code page (a character without a form in it written in its
// nearest form, tool/sources/Encoding.h) or bytes of the code page taken as they are; a UTF-8 byte-order mark
// at the start is skipped; tabs expanded to stops every TabWidth columns, or
// kept as the glyph they are (0).
struct TextReading {
    bool Utf8 = true;
    unsigned TabWidth = 8;
    SourceFormat From = SourceFormat::ByName;
    CodePage Page = Cp437;
    bool Utf8Named = false;  // --encoding utf-8 was given: ANSI art too is read as UTF-8
};

// The format of the source at path: the one --from gave, else Markdown for a
// name ending in .md or .markdown, ANSI art for .ans, a document text otherwise.
SourceFormat SourceFormatFor(const std::string& path, SourceFormat given);
// The name BuildSettings::SourceName takes for the source at path.
std::string SourceNameOf(const std::string& path);

// Line ends to CR LF (a lone LF becomes CR LF), CR LF appended when the text
// does not end in one; a lone CR is an error naming its line.
bool NormaliseLineEnds(const std::vector<uint8_t>& raw, std::vector<uint8_t>& text, std::string& error);

// The bytes without the UTF-8 byte-order mark they may start with, which
// every reader of a source skips whatever the encoding.
std::vector<uint8_t> WithoutByteOrderMark(const std::vector<uint8_t>& raw);
// The source text in the reading's code page as the reading says; false with every
// fault of its characters in faults, text then holding a "?" for each.
// Each character the code page lacks is written in its nearest form, and
// counted in tally where one is given.
bool ReadSourceText(const std::vector<uint8_t>& raw, const TextReading& reading, std::vector<uint8_t>& text,
                    std::vector<TextFault>& faults, CharacterTally* tally = nullptr);
// Tabs to spaces up to the next stop every width columns; columns count the
// bytes of each line. With tabs (TabsOf the text's UTF-8 source), only the
// bytes 09h that were tabs there are expanded; the others are the glyph ○.
std::vector<uint8_t> ExpandTabs(const std::vector<uint8_t>& text, unsigned width,
                                const std::vector<bool>* tabs = nullptr);

// The faults as one message, a line each: "PATH:LINE:COLUMN: error: ...".
std::string DescribeTextFaults(const std::string& path, const std::vector<TextFault>& faults);

}  // namespace selfshow
