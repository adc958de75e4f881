/*
 * Turns the document options of a command line into BuildSettings, one option at a time.
 * TakeDocumentOption hands a value to the parser for its name, which stores the result or returns
 * false with a message in error. The code page ties several options together: --codepage and
 * --encoding can both name it, and the title and status are held as bytes in it, so their typed
 * text is kept and decoded again when the page changes. With --codepage auto the page stays open
 * until SettingsForSource sees the source's bytes.
 */
#include "tool/sources/DocumentOptions.h"

#include <algorithm>

#include "codes/Codes.h"
#include "platform/Platform.h"
#include "tool/sources/Encoding.h"

namespace selfshow {

namespace {

// The text of --title or --status in the document's code page, at most
// limit characters; the option's name begins every error.
bool DecodeBarText(const char* option, const std::string& text, size_t limit, const char* bar,
                   const BuildSettings& settings, std::vector<uint8_t>& decoded, std::string& error) {
    // The title and status are decoded in the page known so far; a page named by a later option
    // decodes them again through NameCodePage.
    if (!DecodeText(std::vector<uint8_t>(text.begin(), text.end()), settings.Reading.Page, decoded, error)) {
        error = std::string(option) + ": " + error;
        return false;
    }
    // Counted after decoding, when each character is one byte of the code page: a Cyrillic letter
    // typed as two bytes of UTF-8 takes one cell in page 866.
    if (decoded.size() > limit) {
        error = std::string(option) + ": " + std::to_string(decoded.size()) + " characters; the " + bar + " holds " +
                std::to_string(limit);
        return false;
    }
    return true;
}

}  // namespace

bool ParseTitle(const std::string& text, BuildSettings& settings, std::string& error) {
    std::vector<uint8_t> title;
    // Decoded into a local first, so a refused title leaves the settings as they were.
    if (!DecodeBarText("--title", text, ScreenColumns, "title bar", settings, title, error)) return false;
    settings.HasTitle = true;
    // The typed form has to be kept: bytes already decoded for one code page cannot simply be
    // reread in another.
    settings.TitleTyped = text;
    settings.Title = title;
    return true;
}

bool ParseStatus(const std::string& text, BuildSettings& settings, std::string& error) {
    std::vector<uint8_t> status;
    if (!DecodeBarText("--status", text, KeySummaryCells, "key summary", settings, status, error)) return false;
    settings.HasStatus = true;
    settings.StatusTyped = text;
    settings.Status = status;
    return true;
}

bool ParseColourOption(const std::string& text, BuildSettings& settings, std::string& error) {
    const auto* digits = reinterpret_cast<const uint8_t*>(text.data());
    // The size is tested first, so neither digit is read from a shorter text. The high digit is
    // the background: 1F is white on blue.
    if (text.size() != 2 || !IsHexDigit(digits[0]) || !IsHexDigit(digits[1])) {
        error = "--colour: '" + text + "' is not two hex digits";
        return false;
    }
    settings.Colour = HexByte(digits[0], digits[1]);
    return true;
}

// Settles --codepage auto for one source. It works on a copy, so given still says auto and can
// serve for another source, which may get a different page.
BuildSettings SettingsForSource(const std::vector<uint8_t>& raw, const BuildSettings& given, std::string& said) {
    said.clear();
    if (!given.PageChosen) return given;
    BuildSettings settings = given;
    size_t shown = 0, total = 0;
    // The byte-order mark is taken off first so that it does not count as a character of the text.
    // The page must be set before the title and status are parsed below, since they decode in it.
    settings.Reading.Page = BestCodePageFor(WithoutByteOrderMark(raw), shown, total);
    // The choice is made: settings passed in here again come back unchanged, with said empty.
    settings.PageChosen = false;
    std::string ignored;
    if (settings.HasTitle) ParseTitle(settings.TitleTyped, settings, ignored);
    if (settings.HasStatus) ParseStatus(settings.StatusTyped, settings, ignored);
    settings.PageNamed = true;
    const std::string number = std::to_string(settings.Reading.Page.Number);
    // A total of 0 gets its own sentence, as "0 of its 0 characters" would tell the reader
    // nothing.
    said = total == 0 ? "--codepage auto took code page " + number + ": the text has no characters beyond ASCII"
                      : "--codepage auto took code page " + number + ", which shows " + std::to_string(shown) + " of its " +
                            std::to_string(total) + " characters beyond ASCII as they are";
    return settings;
}

std::string CodePageList() {
    std::string list;
    // The last number is joined with "or", those before it with commas: three pages would read
    // "437, 850 or 852".
    for (int i = 0; i < CodePageCount; ++i)
        list += (i == 0 ? "" : i + 1 == CodePageCount ? " or " : ", ") + std::to_string(CodePageNumbers[i]);
    return list;
}

namespace {

bool CodePageOf(const std::string& digits, CodePage& page) {
    // Five digits at most keep std::stoul within range, and the digit test keeps out the signs and
    // spaces it would accept.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long number = std::stoul(digits);
    // The range is checked before the cast, which would wrap: 65973 would become 437 and pass for
    // a known page.
    return number <= 0xFFFF && FindCodePage(static_cast<uint16_t>(number), page);
}

// The code page named by an option; the title and status, read before it, are read again in it.
bool NameCodePage(const char* option, const CodePage& page, BuildSettings& settings, std::string& error) {
    // ParseCodePage makes the opposite check, so auto and a named page exclude each other in
    // whichever order they come.
    if (settings.PageChosen) {
        error = std::string(option) + ": --codepage auto chooses the code page already; give one of the two";
        return false;
    }
    // Naming the same page twice is allowed: --codepage 866 goes with --encoding cp866, but not
    // with cp850.
    if (settings.PageNamed && settings.Reading.Page.Number != page.Number) {
        error = std::string(option) + ": the code page is " + std::to_string(settings.Reading.Page.Number) +
                " already; give one code page";
        return false;
    }
    settings.PageNamed = true;
    // Only --codepage sets PageGiven, which holds for images too; --encoding speaks of a source
    // text alone. Once set, it stays set when --encoding follows.
    settings.PageGiven = settings.PageGiven || std::string(option) == "--codepage";
    settings.Reading.Page = page;
    // Decoding again can fail where the first time passed, as the new page may lack a character;
    // the error then names --title or --status, though the option being read is another.
    if (settings.HasTitle && !ParseTitle(settings.TitleTyped, settings, error)) return false;
    return !settings.HasStatus || ParseStatus(settings.StatusTyped, settings, error);
}

bool ParseCodePage(const std::string& value, BuildSettings& settings, std::string& error) {
    CodePage page{};
    if (value == "auto") {
        // PageNamed is also set by --encoding cpN, so auto is refused after that as well.
        if (settings.PageNamed) {
            error = "--codepage auto: the code page is " + std::to_string(settings.Reading.Page.Number) +
                    " already; give one code page";
            return false;
        }
        settings.PageChosen = true;
        return true;
    }
    if (CodePageOf(value, page)) return NameCodePage("--codepage", page, settings, error);
    error = "--codepage must be auto, " + CodePageList() + ", not '" + value + "'";
    return false;
}

// utf-8, or cpN: bytes of code page N as they are.
bool ParseEncoding(const std::string& value, BuildSettings& settings, std::string& error) {
    if (value == "utf-8" || value == "utf8") {
        // Only the way the source is read changes; the code page stays as it is. Utf8Named tells a
        // given utf-8 from the default, which matters for ANSI art.
        settings.Reading.Utf8 = true;
        settings.Reading.Utf8Named = true;
        return true;
    }
    CodePage page{};
    // The prefix is matched in lower case only, and the rest must be digits alone: cp866 passes
    // 866 on.
    if (value.rfind("cp", 0) == 0 && CodePageOf(value.substr(2), page)) {
        settings.Reading.Utf8 = false;
        return NameCodePage("--encoding", page, settings, error);
    }
    error = "--encoding must be utf-8 or cp followed by a code page (" + CodePageList() + "), not '" + value + "'";
    return false;
}

constexpr unsigned MaxTabWidth = ScreenColumns;  // a tab stop past the screen shows nothing

bool ParseTabs(const std::string& value, unsigned& width, std::string& error) {
    if (value == "keep") {
        width = 0;
        return true;
    }
    const bool digits = !value.empty() && value.size() <= 2 && value.find_first_not_of("0123456789") == std::string::npos;
    // Anything but one or two digits becomes 0, which the range test below refuses together with a
    // typed 0. The width 0 is thus accepted only from "keep".
    width = digits ? static_cast<unsigned>(std::stoul(value)) : 0;
    if (width >= 1 && width <= MaxTabWidth) return true;
    error = "--tabs must be keep or a number from 1 to " + std::to_string(MaxTabWidth) + ", not '" + value + "'";
    return false;
}

}  // namespace

namespace {

bool ParseLinks(const std::string& value, LinkAddresses& links, std::string& error) {
    if (value == "numbered") links = LinkAddresses::Numbered;
    else if (value == "after") links = LinkAddresses::After;
    else if (value == "none") links = LinkAddresses::Hidden;
    else {
        error = "--links must be numbered, after or none, not '" + value + "'";
        return false;
    }
    return true;
}

// ByName has no word here: it is the default, and stands for --from not being given.
bool ParseSourceFormat(const std::string& value, SourceFormat& format, std::string& error) {
    if (value == "text") format = SourceFormat::Text;
    else if (value == "markdown") format = SourceFormat::Markdown;
    else if (value == "ansi") format = SourceFormat::Ansi;
    else {
        error = "--from must be text, markdown or ansi, not '" + value + "'";
        return false;
    }
    return true;
}

}  // namespace

// The names here take a value; the flag below takes none and is kept apart. A new option needs its
// name here and a branch in TakeDocumentOption.
bool IsDocumentOption(const std::string& name) {
    return name == "--title" || name == "--status" || name == "--colour" || name == "--encoding" || name == "--tabs" ||
           name == "--from" || name == "--codepage" || name == "--lang" ||
           name == "--links";
}

bool IsDocumentFlag(const std::string& name) { return name == "--bright-backgrounds"; }

bool IsLanguageTag(const std::string& text) {
    size_t at = 0;
    // The test is <= so that an empty part after a final hyphen is seen: "pt-" leaves at equal to
    // the size, and the length of 0 is refused. For "pt-BR", at goes 0, 3, 6 and the loop ends.
    for (size_t part = 0; at <= text.size(); ++part) {
        const size_t end = std::min(text.find('-', at), text.size());
        const size_t length = end - at;
        if (length < (part == 0 ? 2 : 1) || length > 8) return false;
        for (size_t i = at; i < end; ++i) {
            const char c = text[i];
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'), digit = c >= '0' && c <= '9';
            // Digits count only from the second part on: "es-419" is a tag, "e5" is not.
            if (!letter && !(digit && part > 0)) return false;
        }
        at = end + 1;
    }
    return !text.empty();
}

namespace {

bool ParseLanguage(const std::string& text, BuildSettings& settings, std::string& error) {
    if (!IsLanguageTag(text)) {
        error = "--lang takes a language tag such as ru or pt-BR, not \"" + text + "\"";
        return false;
    }
    settings.Language = text;
    return true;
}

}  // namespace

bool TakeDocumentOption(const std::string& name, const std::string& value, BuildSettings& settings,
                        std::string& error) {
    // The assignment's own value, true, is returned as success; value is not looked at.
    if (name == "--bright-backgrounds") return settings.BrightBackgrounds = true;
    if (name == "--title") return ParseTitle(value, settings, error);
    if (name == "--status") return ParseStatus(value, settings, error);
    if (name == "--colour") return ParseColourOption(value, settings, error);
    if (name == "--encoding") return ParseEncoding(value, settings, error);
    if (name == "--codepage") return ParseCodePage(value, settings, error);
    if (name == "--from") return ParseSourceFormat(value, settings.Reading.From, error);
    if (name == "--lang") return ParseLanguage(value, settings, error);
    if (name == "--links") return ParseLinks(value, settings.Links, error);
    // Whatever name was not matched above ends here, so a caller must first ask IsDocumentOption
    // or IsDocumentFlag; an unknown name would be read as a tab width.
    return ParseTabs(value, settings.Reading.TabWidth, error);  // --tabs, the last it knows
}

// One string, joined from the literals. The code pages are written out by hand here, while the
// error messages take them from CodePageList, so a new page must be added to this text as well.
const char* const DocumentOptionsHelp =
    "  --title TEXT     the title bar; --status TEXT the key summary; --colour HH the text colour\n"
    "  --codepage N     the document's code page: 437 (the default), 850, 852, 857, 860, 863,\n"
    "                   865, 866 or 737, over what an image records; auto: for a source, the\n"
    "                   one that shows the most of its characters (437 when it ties)\n"
    "  --encoding E     how a source text is written: utf-8 (the default; a character without\n"
    "                   a form in the code page is an error) or cpN (bytes of code page N as\n"
    "                   they are; the document's code page is N)\n"
    "  --tabs N|keep    tabs expanded to stops every N columns (8 by default), or kept\n"
    "  --from F         what the source is written in: text (the document language), markdown\n"
    "                   or ansi (ANSI art); by default markdown for a name ending in .md or\n"
    "                   .markdown, ansi for .ans, text otherwise\n"
    "  --lang TAG       the language a page names (a tag such as ru or pt-BR); by default a\n"
    "                   Markdown front matter's lang:, else the code page's where it has one\n"
    "  --links L        a Markdown link's address: numbered (the default; listed at the end of\n"
    "                   its section), after (behind its text) or none\n"
    "  --bright-backgrounds  bit 7 of a colour (a background digit of 8 or more) gives the\n"
    "                   bright background instead of blinking, for an image too; ANSI art\n"
    "                   that asks for it (SAUCE's iCE colours) has it without\n";

}  // namespace selfshow
