/*
 * Builds a document's web page as one string, by cutting an embedded template at two marks and
 * setting the title and the data blocks between the pieces. The blocks carry the font and colours,
 * the keyboard tables, the code page's characters and the document's payload, with binary data in
 * Base64. WebPageUnavailable has to be asked first: without a template the three pieces are empty
 * and the result is the title and blocks alone.
 */
#include "tool/WebPage.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <zlib.h>

#include "backends/model/KeyScript.h"
#include "backends/native/Payload.h"
#include "backends/screen/PcColours.h"
#include "backends/web/Embedded.h"
#include "platform/Keys.h"
#include "tool/Encoding.h"
#include "tool/Json.h"
#include "tool/PcFont.h"

namespace selfshow {

namespace {

// The browser's names of the keys the page takes, with the key script
// token that names the same PC key.
struct BrowserKey {
    std::string_view Browser;
    std::string_view Token;
};

constexpr BrowserKey BrowserKeys[] = {
    {"Escape", "Esc"},       {"Enter", "Enter"},      {"Tab", "Tab"},         {"Backspace", "Backspace"},
    {"ArrowUp", "Up"},       {"ArrowDown", "Down"},   {"ArrowLeft", "Left"},  {"ArrowRight", "Right"},
    {"Home", "Home"},        {"End", "End"},          {"PageUp", "PgUp"},     {"PageDown", "PgDn"},
    {"Insert", "Ins"},       {"Delete", "Del"},       {"Ctrl-[", "Ctrl-["},   {"Ctrl-Backspace", "Ctrl-Backspace"},
    {"NumpadDecimal", "KP."},
};

// High digit first: 3Bh gives "3B".
std::string HexByte(uint8_t b) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    return {Digits[b >> 4], Digits[b & 15]};
}

void AddKey(std::string& table, const std::string& browser, const std::string& token) {
    std::vector<ScriptKey> keys;
    std::string error;
    // A token that does not name exactly one key is left out without a message, so KeyTable can
    // offer whole families of combinations without knowing which of them exist.
    if (!ParseKeyScript(token, keys, error) || keys.size() != 1) return;
    // The fields are parted by colons and each entry ends in a space: Esc, with scan code 01h and
    // character 1Bh, gives "Escape:01:1B ".
    table += browser + ":" + HexByte(keys[0].Pressed.Scan) + ":" + HexByte(keys[0].Pressed.Char) + " ";
}

// "name:scan:char" entries, the scan and character codes from the key script's table.
std::string KeyTable() {
    std::string table;
    for (const BrowserKey& key : BrowserKeys) AddKey(table, std::string(key.Browser), std::string(key.Token));
    for (int n = 1; n <= 10; ++n) {
        const std::string f = "F" + std::to_string(n);
        // The empty modifier gives the bare key. Browser name and script token are spelled alike
        // here, so one string serves as both.
        for (const char* modifier : {"", "Shift-", "Ctrl-", "Alt-"}) AddKey(table, modifier + f, modifier + f);
    }
    // Letters without a modifier are not listed here; their scan codes are in TypingTable.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const char* modifier : {"Ctrl-", "Alt-"}) AddKey(table, modifier + std::string(1, letter), modifier + std::string(1, letter));
    }
    for (int digit = 0; digit <= 9; ++digit)
        AddKey(table, "Numpad" + std::to_string(digit), "KP" + std::to_string(digit));
    return table;
}

// The glyphs of the code page's font and the 16 colours.
std::vector<uint8_t> PaintingTables(const CodePage& page) {
    // The glyphs of a page lie one after another, so the pointer for byte 0 reaches all 256: 4096
    // bytes of font, followed by three bytes for each colour.
    const uint8_t* glyphs = PcFontGlyph(page, 0);
    std::vector<uint8_t> tables(glyphs, glyphs + 256 * PcFontHeight);
    for (const uint32_t rgb : PcColourRgb) tables.insert(tables.end(), {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)});
    return tables;
}

// The US keyboard's scan codes of 20h-7Eh.
std::vector<uint8_t> TypingTable() {
    std::vector<uint8_t> table;
    // The character is implied by the position: entry 0 is the space, and "A" (41h) is entry 33.
    // There are 95 entries.
    for (uint8_t ch = 0x20; ch < 0x7F; ++ch) table.push_back(UsScanCode(ch));
    return table;
}

// Raw deflate (no zlib header), as the page's DecompressionStream('deflate-raw') reads it.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    std::vector<uint8_t> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
    // Negative window bits ask zlib for raw deflate, here with the full 32 KB window; 9 is the
    // highest memory level.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    stream.next_in = const_cast<uint8_t*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);  // the buffer holds the worst case: one call finishes
    // Cuts the worst-case buffer to the bytes written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The page's text layer: the character of each byte in the code page.
std::string GlyphTable(const CodePage& page) {
    std::string glyphs;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        glyphs += CodePageToUtf8(page, &byte, 1);
    }
    return glyphs;
}

std::string HtmlText(const std::string& utf8) {
    std::string out;
    // Each input byte is looked at once, so the "&" of an inserted entity is not escaped again.
    // Bytes of a longer UTF-8 character are 80h or above and match none of the three.
    for (char c : utf8) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

// The title bar's text without its padding, or a plain name.
std::string PageTitle(const StoredSettings& settings, const CodePage& page) {
    // The line is a fixed 80 bytes, read by count and not by terminator. Zero bytes are then
    // turned into spaces, so both kinds of padding are trimmed alike.
    std::vector<uint8_t> title(settings.HeaderLine, settings.HeaderLine + 80);
    for (uint8_t& b : title)
        if (b == 0) b = ' ';
    const auto first = std::find_if(title.begin(), title.end(), [](uint8_t b) { return b != ' '; });
    // base() turns the reverse iterator into the place just past the last non-space. "  Hi " gives
    // first at 2 and last at 4, so two bytes are kept.
    const auto last = std::find_if(title.rbegin(), title.rend(), [](uint8_t b) { return b != ' '; }).base();
    // A blank line leaves first at the end and last at the beginning.
    if (first >= last) return "Document";
    return HtmlText(CodePageToUtf8(page, &*first, static_cast<size_t>(last - first)));
}

// The page template (backends/web) around the title and the data blocks.
struct TemplateParts {
    // Views into the embedded template, not copies, so they hold only as long as its bytes do.
    std::string_view BeforeTitle, BeforeData, AfterData;
};

TemplateParts PageTemplateParts() {
    const web::EmbeddedBytes bytes = web::PageTemplate();
    const std::string_view page(reinterpret_cast<const char*>(bytes.Data), bytes.Size);
    const size_t title = page.find(web::TitleMark), data = page.find(web::DataMark);
    if (title == page.npos || data == page.npos || data < title) return TemplateParts{};  // no page viewer
    // sizeof of a mark counts its terminating null, which is not in the page, hence the 1 taken
    // off.
    const size_t afterTitle = title + sizeof web::TitleMark - 1, afterData = data + sizeof web::DataMark - 1;
    return TemplateParts{page.substr(0, title), page.substr(afterTitle, data - afterTitle), page.substr(afterData)};
}

// The text goes in unescaped, because a browser does not decode entities inside a script element.
// It must therefore not contain the closing tag itself.
std::string Block(const char* id, const std::string& text) {
    return std::string("<script type=\"text/plain\" id=\"") + id + "\">" + text + BlockEnd + "\n";
}

}  // namespace

// Returns an empty string, not null, when the template is there, so callers can test the first
// character.
const char* WebPageUnavailable() {
    return web::PageTemplate().Size ? ""
                             : "this selfshow was built without the page's viewer (install clang, lld-14, binaryen "
                               "and python3, then build again)";
}

std::string WebPage(const LoadedDocument& document) {
    // WritePayload gets a bare pointer without a length, so the buffer must have its full size
    // beforehand.
    std::vector<uint8_t> payload(terminal::PayloadSize(document.Doc));
    terminal::WritePayload(document.Doc, document.Settings, document.Page.Number, payload.data());
    // The font and colours are deflated before Base64; the 95 bytes of the typing table are stored
    // as they are.
    const std::vector<uint8_t> tables = Deflated(PaintingTables(document.Page)), typing = TypingTable();
    const TemplateParts parts = PageTemplateParts();
    std::string page(parts.BeforeTitle);
    page += PageTitle(document.Settings, document.Page);
    page += parts.BeforeData;
    page += Block("f", Base64(tables.data(), tables.size()));
    page += Block("u", Base64(typing.data(), typing.size()));
    page += Block("g", GlyphTable(document.Page));
    page += Block("k", KeyTable());
    page += DocumentBlock + Base64(payload.data(), payload.size()) + BlockEnd;
    page += parts.AfterData;
    return page;
}

}  // namespace selfshow
