#include "tool/files/WebPage.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include <zlib.h>

#include "backends/model/KeyScript.h"
#include "backends/native/Payload.h"
#include "backends/screen/PcColours.h"
#include "backends/web/Embedded.h"
#include "bars/Bars.h"
#include "platform/Keys.h"
#include "render/Render.h"
#include "tool/common/Hex.h"
#include "tool/common/Json.h"
#include "tool/font/PcFont.h"
#include "tool/sources/Encoding.h"
#include "viewer/KeyDispatch.h"

namespace selfshow {

namespace {

// The browser's names of the keys the page takes, with the key script
// token that names the same PC key.
struct BrowserKey {
    std::string_view Browser;
    std::string_view Token;
};

constexpr BrowserKey BrowserKeys[] = {
    {"Escape", "Esc"},       {"Enter", "Enter"},      {"Backspace", "Backspace"},
    {"ArrowUp", "Up"},       {"ArrowDown", "Down"},   {"ArrowLeft", "Left"},  {"ArrowRight", "Right"},
    {"Home", "Home"},        {"End", "End"},          {"PageUp", "PgUp"},     {"PageDown", "PgDn"},
    {"Insert", "Ins"},       {"Delete", "Del"},       {"Ctrl-[", "Ctrl-["},   {"Ctrl-Backspace", "Ctrl-Backspace"},
    {"NumpadDecimal", "KP."},
};

// Whether the viewer does anything with a key made with Ctrl or Alt: the
// main loop goes by the scan code, a field by the character (Enter,
// Backspace, Esc). The browser keeps the others (Ctrl-A, Ctrl-L, Alt-X ...).
bool ViewerReadsModified(const Key& key) {
    return DispatchIndexOf(key.Scan) != LabelKeysIndex || key.Char == Char::Enter || key.Char == Char::Backspace ||
           key.Char == Char::Esc;
}

enum class Taken : uint8_t { Always, WhenRead };

void AddKey(std::string& table, const std::string& browser, const std::string& token, Taken taken = Taken::Always) {
    std::vector<ScriptKey> keys;
    std::string error;
    if (!ParseKeyScript(token, keys, error) || keys.size() != 1) return;
    if (taken == Taken::WhenRead && !ViewerReadsModified(keys[0].Pressed)) return;
    table += browser + ":" + HexDigits(keys[0].Pressed.Scan, 2) + ":" + HexDigits(keys[0].Pressed.Char, 2) + " ";
}

// "name:scan:char" entries, the scan and character codes from the key
// script's table: the keys the page takes from the browser. Tab stays the
// browser's, to move the focus; F1 to F10 are the label keys, which the
// viewer reads without modifiers only.
std::string BrowserKeyTable() {
    std::string table;
    for (const BrowserKey& key : BrowserKeys) AddKey(table, std::string(key.Browser), std::string(key.Token));
    for (int n = 1; n <= 10; ++n) AddKey(table, "F" + std::to_string(n), "F" + std::to_string(n));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        for (const char* modifier : {"Ctrl-", "Alt-"})
            AddKey(table, modifier + std::string(1, letter), modifier + std::string(1, letter), Taken::WhenRead);
    }
    for (int digit = 0; digit <= 9; ++digit)
        AddKey(table, "Numpad" + std::to_string(digit), "KP" + std::to_string(digit));
    return table;
}

// The glyphs of the code page's font and the 16 colours.
std::vector<uint8_t> PaintingTables(const CodePage& page) {
    const uint8_t* glyphs = PcFontGlyph(page, 0);
    std::vector<uint8_t> tables(glyphs, glyphs + 256 * PcFontHeight);
    for (const uint32_t rgb : PcColourRgb) tables.insert(tables.end(), {RedOf(rgb), GreenOf(rgb), BlueOf(rgb)});
    return tables;
}

// The US keyboard's scan codes of 20h-7Eh.
std::vector<uint8_t> TypingTable() {
    std::vector<uint8_t> table;
    for (uint8_t ch = 0x20; ch < 0x7F; ++ch) table.push_back(UsScanCode(ch));
    return table;
}

// Raw deflate (no zlib header), as the page's DecompressionStream('deflate-raw') reads it.
std::vector<uint8_t> Deflated(const std::vector<uint8_t>& bytes) {
    z_stream stream{};
    std::vector<uint8_t> out(compressBound(static_cast<uLong>(bytes.size())) + 64);
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    stream.next_in = const_cast<uint8_t*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);  // the buffer holds the worst case: one call finishes
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The character of each byte in the code page: the lines a screen reader reads, the title, the files' names.
std::string GlyphTable(const CodePage& page) {
    std::string glyphs;
    for (int b = 0; b < 256; ++b) {
        const uint8_t byte = static_cast<uint8_t>(b);
        glyphs += CodePageToUtf8(page, &byte, 1);
    }
    return glyphs;
}

std::string HtmlText(const std::string& utf8) {
    std::string out;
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
    std::vector<uint8_t> title(settings.HeaderLine, settings.HeaderLine + ScreenColumns);
    for (uint8_t& b : title)
        if (b == 0) b = ' ';
    const auto first = std::find_if(title.begin(), title.end(), [](uint8_t b) { return b != ' '; });
    const auto last = std::find_if(title.rbegin(), title.rend(), [](uint8_t b) { return b != ' '; }).base();
    if (first >= last) return "Document";
    return HtmlText(CodePageToUtf8(page, &*first, static_cast<size_t>(last - first)));
}

// The page template (backends/web) around the language, the title and the data blocks.
struct TemplateParts {
    std::string_view BeforeLanguage, BeforeTitle, BeforeData, AfterData;
};

TemplateParts PageTemplateParts() {
    const web::EmbeddedBytes bytes = web::PageTemplate();
    const std::string_view page(reinterpret_cast<const char*>(bytes.Data), bytes.Size);
    const std::string_view marks[] = {web::LanguageMark, web::TitleMark, web::DataMark};
    std::string_view parts[4];
    size_t from = 0;
    for (size_t m = 0; m < 3; ++m) {
        const size_t at = page.find(marks[m], from);
        if (at == page.npos) return TemplateParts{};  // no page viewer
        parts[m] = page.substr(from, at - from);
        from = at + marks[m].size();
    }
    parts[3] = page.substr(from);
    return TemplateParts{parts[0], parts[1], parts[2], parts[3]};
}

// The page's lang attribute: the document's language, else its code
// page's, else "und", which says that the language is not known (a page
// with no lang at all would leave screen readers to guess from the
// browser's settings).
std::string LanguageAttribute(const LoadedDocument& document) {
    const std::string language = document.Language.empty() ? CodePageLanguage(document.Page.Number) : document.Language;
    return " lang=\"" + (language.empty() ? std::string("und") : language) + "\"";
}

// What printing the page gives: the title, then the document's lines as a
// reader sees them with nothing hidden, codes taken out.
std::string PrintBlock(const LoadedDocument& document, const std::string& title) {
    std::string lines;
    const std::vector<uint8_t> stored = StoredText(document);
    WritePlainUtf8(stored.data(), stored.size(), document.Page,
                   PlainSink{&lines, [](void* to, uint8_t b) { static_cast<std::string*>(to)->push_back(char(b)); }});
    return "<div id=\"r\" hidden><h1>" + title + "</h1><pre>" + HtmlText(lines) + "</pre></div>\n";
}

// The screen's columns and rows and the page's lines between the bars, as
// the page's script lays out its canvas and its list of lines.
std::string ScreenGeometry() {
    return std::to_string(ScreenColumns) + " " + std::to_string(ScreenRows) + " " + std::to_string(PageLines);
}

std::string Block(const char* id, const std::string& text) {
    return std::string("<script type=\"text/plain\" id=\"") + id + "\">" + text + BlockEnd + "\n";
}

}  // namespace

const char* WebPageUnavailable() {
    return web::PageTemplate().Size ? ""
                             : "this selfshow was built without the page's viewer (install clang, lld-14, binaryen "
                               "and python3, then build again)";
}

std::string WebPage(const LoadedDocument& document) {
    std::vector<uint8_t> payload(native::PayloadSize(document.Doc, document.Settings));
    native::WritePayload(document.Doc, document.Settings, document.Page.Number, payload.data());
    const std::vector<uint8_t> tables = Deflated(PaintingTables(document.Page)), typing = TypingTable();
    const TemplateParts parts = PageTemplateParts();
    const std::string title = PageTitle(document.Settings, document.Page);
    std::string page(parts.BeforeLanguage);
    page += LanguageAttribute(document);
    page += parts.BeforeTitle;
    page += title;
    page += parts.BeforeData;
    page += PrintBlock(document, title);
    page += Block("f", Base64(tables.data(), tables.size()));
    page += Block("u", Base64(typing.data(), typing.size()));
    page += Block("g", GlyphTable(document.Page));
    page += Block("k", BrowserKeyTable());
    page += Block("z", ScreenGeometry());
    page += DocumentBlock + Base64(payload.data(), payload.size()) + BlockEnd;
    page += parts.AfterData;
    return page;
}

}  // namespace selfshow
