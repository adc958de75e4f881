#pragma once
// The options of every command that reads a document, into the settings
// a document is built with.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/TextReading.h"

namespace selfshow {

// The text's colour when --colour gives none: white on blue.
constexpr uint8_t DefaultTextAttribute = 0x1F;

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
    // --bright-backgrounds: bit 7 of an attribute gives a bright background,
    // not blinking; for an image too, over what it records.
    bool BrightBackgrounds = false;
    // The source file's name without its folders (UTF-8 as the system gives
    // it), the title of a source that names none; empty for a pipe or a device.
    std::string SourceName;
};

// Whether text is a language tag as a page's lang takes it: a primary
// subtag of 2 to 8 letters, then subtags of 1 to 8 letters or digits, each after a hyphen.
bool IsLanguageTag(const std::string& text);

// The options of every command that reads a document: --title, --status,
// --colour, --encoding, --tabs, --from and --lang, and the lines of help that
// name them; IsDocumentFlag names the one that takes no value,
// --bright-backgrounds, which TakeDocumentOption takes with an empty value.
bool IsDocumentOption(const std::string& name);
bool IsDocumentFlag(const std::string& name);
bool TakeDocumentOption(const std::string& name, const std::string& value, BuildSettings& settings,
                        std::string& error);
extern const char* const DocumentOptionsHelp;

// Settings from option text as typed (UTF-8, or bytes of the code page).
bool ParseTitle(const std::string& text, BuildSettings& settings, std::string& error);
bool ParseStatus(const std::string& text, BuildSettings& settings, std::string& error);
// --colour: two hex digits, the attribute the text is shown in.
bool ParseColourOption(const std::string& text, BuildSettings& settings, std::string& error);

// The settings a source is read with: with --codepage auto, in the code page
// that shows the most of its characters (437 when it ties), the title and
// status read again in it, and in said the sentence that tells which; as
// given otherwise.
BuildSettings SettingsForSource(const std::vector<uint8_t>& raw, const BuildSettings& given, std::string& said);

// The known code pages' numbers as "437, 850, ... or 737".
std::string CodePageList();

}  // namespace selfshow
