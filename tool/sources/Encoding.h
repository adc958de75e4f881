#pragma once
// Text encodings at the tool's edges: the viewer works in the bytes of the
// document's code page, the tool's user in UTF-8.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "tool/common/Findings.h"

namespace selfshow {

// A fault of a text at a character: line and column counted from 1, in
// characters.
struct TextFault {
    uint32_t Line;
    uint32_t Column;
    std::string Message;  // one sentence
};

// A character as messages name it: "U+2019 (’)"; one that shows nothing, alone: "U+E000".
std::string DescribeCharacter(char32_t codePoint);
// A byte as messages name it: "D5h".
std::string ByteName(uint8_t byte);
// A glyph in UTF-8.
std::string Utf8Of(char16_t glyph);
// What a reader expects in place of a typographic character that a code
// page lacks ("'" for a curly apostrophe, "" for a zero-width space); nullptr
// when there is no plain form.
const char* PlainFormOf(char32_t codePoint);

// What a character that the code page lacks is written as. None stops a
// build: the text reads on with the nearest form there is.
enum class FormKind : uint8_t {
    Plain,           // what authors write instead: "-" for a dash, "fi" for its ligature
    Symbol,          // a check, cross, arrow, bullet, line piece or block: the nearest the code page draws
    BaseLetter,      // an accented letter: its letter without the accent
    Transliterated,  // a letter of another script: its Latin transliteration
    LeftOut,         // an emoji or pictograph (its selectors and joiners go silently with it)
    Unknown,         // a private-use character, a control, one without a form anywhere: "?"
};

// A character without a form in the code page, as often as the text has it.
struct CharacterUse {
    char32_t CodePoint = 0;
    uint32_t Line = 1, Column = 1;  // its first place
    uint32_t Count = 0;
    FormKind Kind = FormKind::Unknown;
    std::vector<uint8_t> Written;  // what it is written as on its own (in a word, a transliteration may read on)
};

// Characters without a form, each once, in the order of their first places.
class CharacterTally {
public:
    // Counts a use (of use.Count occurrences) at a place.
    void Add(const CharacterUse& use, uint32_t line, uint32_t column);
    const std::vector<CharacterUse>& Uses() const { return List; }
    const CharacterUse* Find(char32_t codePoint) const;

private:
    std::vector<CharacterUse> List;
    std::vector<std::pair<char32_t, size_t>> Index;  // sorted by code point
};

// A UTF-8 text in the code page's bytes, with each character it lacks in its
// nearest form and each byte that is not UTF-8 a fault (taken as the byte of
// the code page's glyph at that Latin-1 place, or "?", so the rest reads on).
struct DecodedText {
    std::vector<uint8_t> Bytes;
    std::vector<TextFault> Faults;  // bytes that are not UTF-8
    CharacterTally Tally;           // characters without a form
};
void DecodeUtf8(const std::vector<uint8_t>& utf8, const CodePage& page, DecodedText& out);

// Whether the bytes are all UTF-8 and hold a character beyond ASCII.
bool IsUtf8BeyondAscii(const std::vector<uint8_t>& bytes);
// Whether bytes that may be either UTF-8 or a code page's are UTF-8 by the
// look of them: UTF-8 throughout, with characters beyond ASCII, each of them
// from U+0800 on (blocks, lines, the scripts of Asia) or a letter or sign of
// Latin-1, Latin, Greek or Cyrillic. Code page 437 bytes that happen to be
// UTF-8 (█▒ is U+06F1, an Arabic digit) give other characters.
bool LooksLikeUtf8(const std::vector<uint8_t>& bytes);
// The UTF-8 character at i: its code point, i moved past it; false, i
// unchanged, for a byte that starts no well-formed character.
bool NextUtf8(const std::vector<uint8_t>& bytes, size_t& i, char32_t& codePoint);
// Whether a character goes silently with the one before it (a variation
// selector, a joiner of emoji, a skin tone).
bool IsDressing(char32_t codePoint);
// What a character the code page lacks is written as on its own.
CharacterUse FormInPage(const CodePage& page, char32_t codePoint);

// One finding for each character of the tally, at its first place with its
// count: a warning for a letter written in another form and for "?", a note
// for the rest. When the letters are all letters of another code page, a
// note that names it.
std::vector<Finding> CharacterFindings(const CharacterTally& tally, const CodePage& page);

// The known code page in which a UTF-8 text shows the most of its characters
// beyond ASCII as they are; 437 where it ties. How many it shows there into
// shown (of total).
CodePage BestCodePageFor(const std::vector<uint8_t>& utf8, size_t& shown, size_t& total);

// Decodes UTF-8 into the code page as DecodeUtf8 does: false with a fault for
// every byte that is not UTF-8. Every source, whatever its kind, is read so.
bool Utf8ToCodePage(const std::vector<uint8_t>& utf8, const CodePage& page, std::vector<uint8_t>& out,
                    std::vector<TextFault>& faults);
// Decoded, a tab (U+0009) and the PC's glyph of 09h (○, U+25CB) are the same
// byte, 09h: for each 09h of a UTF-8 text's decoded form, in order, whether
// it was a tab, which alone is expanded.
std::vector<bool> TabsOf(const std::vector<uint8_t>& utf8);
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
