// Markdown into a designed document: cmark-gfm parses (CommonMark with
// GitHub's tables, strikethrough, task lists and autolinks, every node with
// its line and column in the source), and the layout (MarkdownLayout.h)
// lays each block out in cells of the built-in palette, 80 columns wide.
#include <cmark-gfm-core-extensions.h>
#include <cmark-gfm.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/MarkdownLayout.h"
#include "tool/sources/SourceConversion.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

struct FrontMatter {
    std::vector<uint8_t> Title;  // UTF-8
    std::string Language;
};

// A front matter value without its blanks and the quotes around it.
std::string FrontValue(const std::string& line, size_t keyLength) {
    std::string value = line.substr(keyLength);
    value.erase(0, value.find_first_not_of(' '));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

// A front matter block (between lines of "---" at the very start) is no
// Markdown: its title and language are taken, and its lines are blanked so
// that every other line keeps its number.
FrontMatter TakeFrontMatter(std::vector<uint8_t>& source) {
    FrontMatter front;
    const auto lineAt = [&](size_t start) {
        size_t end = start;
        while (end < source.size() && source[end] != '\n') ++end;
        std::string line(source.begin() + static_cast<long>(start), source.begin() + static_cast<long>(end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return std::make_pair(line, end);
    };
    if (lineAt(0).first != "---") return front;
    size_t start = lineAt(0).second + 1;
    while (start < source.size()) {
        const auto [line, end] = lineAt(start);
        if (line == "---" || line == "...") {
            for (size_t i = 0; i < end; ++i)
                if (source[i] != '\n') source[i] = ' ';
            return front;
        }
        if (line.compare(0, 6, "title:") == 0) {
            const std::string value = FrontValue(line, 6);
            front.Title.assign(value.begin(), value.end());
        }
        if (line.compare(0, 5, "lang:") == 0) front.Language = FrontValue(line, 5);
        start = end + 1;
    }
    return {};  // no closing line: not front matter
}

}  // namespace

bool MarkdownAvailable() { return true; }

void ConvertMarkdown(const std::vector<uint8_t>& raw, const BuildSettings& settings, ConvertedSource& out) {
    std::vector<uint8_t> source = WithoutByteOrderMark(raw);
    bool badBytes = false;
    if (!settings.Reading.Utf8) {
        // The code page's bytes as UTF-8 for the parser; tabs and line ends stay what they are, not their glyphs.
        std::string utf8;
        for (uint8_t b : source)
            utf8 += b == '\t' || b == '\r' || b == '\n' ? std::string(1, char(b)) : CodePageToUtf8(settings.Reading.Page, &b, 1);
        source.assign(utf8.begin(), utf8.end());
    } else {
        // Bytes that are not UTF-8 reach the layout as U+FFFD; each is told here, at its own place.
        std::vector<uint8_t> ignored;
        std::vector<TextFault> faults;
        Utf8ToCodePage(source, settings.Reading.Page, ignored, faults);
        for (const TextFault& f : faults) {
            out.Findings.push_back(Finding{f.Line, f.Column, Severity::Error, f.Message});
            badBytes = true;
        }
    }
    const FrontMatter front = TakeFrontMatter(source);
    std::vector<uint8_t> title;
    std::string ignored;
    if (!front.Title.empty()) Utf8ToCodePage(front.Title, settings.Reading.Page, title, ignored);
    if (IsLanguageTag(front.Language)) out.Language = front.Language;
    else if (!front.Language.empty())
        out.Findings.push_back(Finding{1, 1, Severity::Warning,
                                       "the front matter's lang: \"" + front.Language +
                                           "\" is no language tag (such as ru or pt-BR): the page names none from it"});

    cmark_gfm_core_extensions_ensure_registered();
    markdown::ParserPtr parser(cmark_parser_new(CMARK_OPT_VALIDATE_UTF8 | CMARK_OPT_STRIKETHROUGH_DOUBLE_TILDE), cmark_parser_free);
    for (const char* name : {"table", "strikethrough", "tasklist", "autolink"})
        if (cmark_syntax_extension* extension = cmark_find_syntax_extension(name))
            cmark_parser_attach_syntax_extension(parser.get(), extension);
    cmark_parser_feed(parser.get(), reinterpret_cast<const char*>(source.data()), source.size());
    markdown::NodePtr document(cmark_parser_finish(parser.get()), cmark_node_free);
    const markdown::SourceLines lines(source);
    // A contents of the document's own with more than nine entries shows the
    // line of each past the ninth: each run lays out with the lines the run
    // before found, until they stay where they are.
    const ConvertedSource given = out;
    std::vector<size_t> entryLines;
    for (int run = 0; run < 4; ++run) {
        out = given;
        markdown::Layout layout(lines, settings, badBytes, out);
        layout.Run(document.get(), title, entryLines);
        if (layout.Entries() <= markdown::SectionKeys || layout.EntryLines() == entryLines) return;
        entryLines = layout.EntryLines();
    }
}

}  // namespace selfshow
