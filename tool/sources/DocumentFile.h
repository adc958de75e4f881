#pragma once
// Getting a document into memory: from a source text, as `selfshow build`
// turns it into an image, or from an image file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentImage.h"
#include "tool/sources/Encoding.h"

namespace selfshow {

// Where the text starts in Classic images built in memory: where the classic
// layout of the format puts it, so a document of up to 59,544 bytes of text and
// line table keeps that layout; a larger one takes the Large layout. The DOS viewer's text starts there or earlier, so every text
// that loads builds for DOS; a DOS build moves the text to the viewer's own
// TextStart.
constexpr uint16_t DefaultTextStart = 0x1768;
constexpr uint8_t DefaultTextAttribute = 0x1F;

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

// How a Markdown link's address shows: numbered behind its text and listed
// at the end of its section, written behind its text, or left out.
enum class LinkAddresses : uint8_t { Numbered, After, Hidden };

struct BuildSettings {
    TextReading Reading;
    // The code page was named: by --codepage, which holds for images too,
    // over what they record or the 437 of the classic layout; by --encoding
    // cpN, which names the source text's.
    bool PageGiven = false;
    bool PageNamed = false;
    // --codepage auto: a source's code page is the one that shows the most
    // of it (SettingsForSource); an image keeps the one it records.
    bool PageChosen = false;
    bool HasTitle = false;
    std::string TitleTyped;       // as given, read again when the code page changes
    std::vector<uint8_t> Title;   // in the code page
    bool HasStatus = false;
    std::string StatusTyped;
    std::vector<uint8_t> Status;  // in the code page, at most 63 bytes
    uint8_t Colour = DefaultTextAttribute;
    std::string Language;         // --lang: the page's language tag; empty when not given
    LinkAddresses Links = LinkAddresses::Numbered;
    // The source file's name without its folders (UTF-8 as the system gives
    // it), the title of a source that names none; empty for a pipe or a device.
    std::string SourceName;
};

struct LoadedDocument {
    std::unique_ptr<uint8_t[]> Segment;  // Classic: SegmentSize bytes; Large: Doc.Extent; Doc.Segment points here
    DocumentImage Doc{};
    StoredSettings Settings{};
    CodePage Page = Cp437;  // the code page the document is written in
    // The language a page names: --lang, else a Markdown front matter's
    // lang:; empty leaves it to the code page (PageLanguage).
    std::string Language;
};

// Whether text is a language tag as a page's lang takes it: a primary
// subtag of 2 to 8 letters, then subtags of 1 to 8 letters or digits, each after a hyphen.
bool IsLanguageTag(const std::string& text);

// The document's text as stored: bytes of its code page, its codes, CR LF line ends.
std::vector<uint8_t> StoredText(const LoadedDocument& loaded);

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

// The options of every command that reads a document: --title, --status,
// --colour, --encoding, --tabs, --from and --lang, and the lines of help that name them.
bool IsDocumentOption(const std::string& name);
bool TakeDocumentOption(const std::string& name, const std::string& value, BuildSettings& settings,
                        std::string& error);
extern const char* const DocumentOptionsHelp;

// Settings from option text as typed (UTF-8, or bytes of the code page).
bool ParseTitle(const std::string& text, BuildSettings& settings, std::string& error);
bool ParseStatus(const std::string& text, BuildSettings& settings, std::string& error);
bool ParseColour(const std::string& text, BuildSettings& settings, std::string& error);

// The layout an image built in memory takes: Classic when the text and its
// table fit the room behind DefaultTextStart, else Large.
DocumentLayout LayoutFor(size_t textBytes, size_t lines);

// The settings a source is read with: with --codepage auto, in the code page
// that shows the most of its characters (437 when it ties), the title and
// status read again in it, and in said the sentence that tells which; as
// given otherwise.
BuildSettings SettingsForSource(const std::vector<uint8_t>& raw, const BuildSettings& given, std::string& said);

// An image in memory from a source text, read as settings.Reading says.
bool ImageFromSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, LoadedDocument& loaded,
                     std::string& error);
// The same from a text already in the code page: only the line ends change.
bool ImageFromCodePageText(const std::vector<uint8_t>& text, const BuildSettings& settings, LoadedDocument& loaded,
                        std::string& error);

// The known code pages' numbers as "437, 850, ... or 737".
std::string CodePageList();
// A one-line description of an image fault with its position.
std::string DescribeImageCheck(const ImageCheck& check);

}  // namespace selfshow
