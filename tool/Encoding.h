#pragma once
// Text encodings at the tool's edges: the viewer works in the bytes of the
// document's code page, the tool's user in UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace selfshow {

// A fault of a text at a character: line and column counted from 1, in
// characters.
struct TextFault {
    uint32_t Line;
    uint32_t Column;
    std::string Message;  // one sentence, with the usual replacement where there is one
    char32_t CodePoint = 0;  // the character without a form; 0 for a byte that is not UTF-8
};

// A character as messages name it: "U+2019 (’)".
std::string DescribeCharacter(char32_t codePoint);
// A byte as messages name it: "D5h".
std::string ByteName(uint8_t byte);
// A glyph in UTF-8.
std::string Utf8Of(char16_t glyph);
// What a reader expects in place of a typographic character that a code
// page lacks ("'" for a curly apostrophe, "" for a zero-width space); nullptr
// when there is no plain form.
const char* PlainFormOf(char32_t codePoint);

// Decodes UTF-8 into the code page: false with a fault for every byte that is
// not UTF-8 and every character that the code page lacks (each then taken as
// a "?" so the rest is read on). Every source, whatever its kind, is read so.
bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::vector<TextFault>& faults);
// The same, with the first fault as DescribeFirstFault gives it in error.
bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::string& error);
// The first of faults (there is one at least) as "line L, column C: ...".
std::string DescribeFirstFault(const std::vector<TextFault>& faults);

// Bytes as they arrive: UTF-8 with any character beyond ASCII is converted,
// anything else (ASCII, or bytes that are not UTF-8) is taken as bytes of the code page.
bool DecodeText(const std::vector<uint8_t>& bytes, const CodePage& page, std::vector<uint8_t>& out,
                std::string& error);

// Bytes of the code page as the UTF-8 of their glyphs.
std::string CodePageToUtf8(const CodePage& page, const uint8_t* bytes, size_t count);

}  // namespace selfshow
