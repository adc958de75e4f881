/*
 * Answers questions about a cmark tree and about raw HTML. The tests for badge rows and contents
 * lists walk a node's children and give up at the first one that does not belong. The HTML readers
 * are plain string scans, not a parser; the two that look for one element return an empty string
 * when they do not find it. SourceLines indexes the source bytes when it is built, refers to them
 * without a copy, and so needs them to outlive it.
 */
#include "tool/sources/MarkdownNodes.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace selfshow::markdown {

bool IsType(cmark_node* node, const char* name) { return std::strcmp(cmark_node_get_type_string(node), name) == 0; }

const char* Literal(cmark_node* node) {
    const char* text = cmark_node_get_literal(node);
    return text ? text : "";
}

std::string Bare(std::string address) {
    for (const char* scheme : {"mailto:", "http://", "https://"})
        if (address.rfind(scheme, 0) == 0) address.erase(0, std::strlen(scheme));
    if (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

bool IsBadgeRow(cmark_node* paragraph) {
    const auto blank = [](cmark_node* n) {
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) return true;
        if (type != CMARK_NODE_TEXT) return false;
        for (const char* c = Literal(n); *c; ++c)
            if (*c != ' ' && *c != '\t') return false;
        return true;
    };
    // Images on their own are passed over without setting this, so a paragraph of unlinked images
    // is no badge row; neither is an empty one.
    bool linked = false;
    for (cmark_node* n = cmark_node_first_child(paragraph); n; n = cmark_node_next(n)) {
        if (blank(n) || cmark_node_get_type(n) == CMARK_NODE_IMAGE) continue;
        if (cmark_node_get_type(n) != CMARK_NODE_LINK) return false;
        bool image = false;
        for (cmark_node* c = cmark_node_first_child(n); c; c = cmark_node_next(c)) {
            if (cmark_node_get_type(c) == CMARK_NODE_IMAGE) image = true;
            else if (!blank(c)) return false;
        }
        if (!image) return false;
        linked = true;
    }
    return linked;
}

// Recursion flattens emphasis, links and images to the text inside them; a node with neither text
// nor children, such as inline HTML, adds nothing.
std::string NodeText(cmark_node* node) {
    std::string text;
    for (cmark_node* n = cmark_node_first_child(node); n; n = cmark_node_next(n)) {
        const cmark_node_type type = cmark_node_get_type(n);
        if (type == CMARK_NODE_TEXT || type == CMARK_NODE_CODE) text += Literal(n);
        else if (type == CMARK_NODE_SOFTBREAK || type == CMARK_NODE_LINEBREAK) text += ' ';
        else text += NodeText(n);
    }
    return text;
}

std::string Slug(const std::string& text) {
    std::string slug;
    // Unsigned, since the ctype functions are undefined for negative values and the test for 0x80
    // keeps the bytes of UTF-8 sequences. Spaces are not merged: "What's New?" gives whats-new,
    // but "C & D" gives c--d.
    for (unsigned char c : text) {
        if (c == ' ') slug += '-';
        else if (std::isalnum(c) || c == '-' || c == '_' || c >= 0x80) slug += static_cast<char>(std::tolower(c));
    }
    return slug;
}

cmark_node* EntryLink(cmark_node* item) {
    cmark_node* paragraph = cmark_node_first_child(item);
    if (!paragraph || cmark_node_get_type(paragraph) != CMARK_NODE_PARAGRAPH) return nullptr;
    cmark_node* link = cmark_node_first_child(paragraph);
    if (!link || cmark_node_get_type(link) != CMARK_NODE_LINK) return nullptr;
    const char* url = cmark_node_get_url(link);
    return url && url[0] == '#' && url[1] ? link : nullptr;
}

bool IsContentsList(cmark_node* list) {
    size_t entries = 0;
    for (cmark_node* item = cmark_node_first_child(list); item; item = cmark_node_next(item), ++entries)
        if (!EntryLink(item)) return false;
    return entries >= 2;
}

std::vector<std::pair<std::string, uint32_t>> CodeLines(cmark_node* node) {
    std::vector<std::pair<std::string, uint32_t>> lines;
    const std::string text = Literal(node);
    int length = 0, offset = 0;
    char character = 0;
    const bool fenced = cmark_node_get_fenced(node, &length, &offset, &character) != 0;
    uint32_t line = static_cast<uint32_t>(std::max(1, cmark_node_get_start_line(node))) + (fenced ? 1u : 0u);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string one = text.substr(start, end - start);
        if (!one.empty() && one.back() == '\r') one.pop_back();
        lines.emplace_back(one, line++);
        start = end + 1;
    }
    return lines;
}

std::string HtmlHeadingText(const std::string& html) {
    // Lowering changes bytes one for one, so offsets found in this copy hold in html, whose own
    // case the result keeps.
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t open = 0;
    while ((open = lower.find("<h", open)) != std::string::npos) {
        // The digit and the character after it keep hr, head and header from passing as headings.
        if (open + 3 < lower.size() && lower[open + 2] >= '1' && lower[open + 2] <= '6' &&
            (lower[open + 3] == '>' || lower[open + 3] == ' ' || lower[open + 3] == '\n'))
            break;
        open += 2;
    }
    if (open == std::string::npos) return "";
    const size_t start = lower.find('>', open);
    // A missing start is handed on as the end, so one test covers both. Any closing heading tag
    // ends the text, whatever its level.
    const size_t end = start == std::string::npos ? start : lower.find("</h", start);
    if (end == std::string::npos) return "";
    std::string text;
    bool inTag = false;
    for (size_t i = start + 1; i < end; ++i) {
        const char c = html[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (!inTag) {
            // White space is added only after something that is not a space, which merges runs and
            // drops it at the front.
            const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
            if (!space) text += c;
            else if (!text.empty() && text.back() != ' ') text += ' ';
        }
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string ImageAltText(const std::string& html) {
    std::string lower = html;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t img = lower.find("<img");
    const size_t alt = img == std::string::npos ? img : lower.find("alt=", img);
    // An opening tag that never closes passes, as npos exceeds any offset. With alt= at 5 the
    // quote is at 9 and the value starts at 10; a closing quote at 14 gives 14 - 5 - 5 = 4
    // characters.
    if (alt == std::string::npos || alt > lower.find('>', img) || alt + 5 > html.size()) return "";
    const char quote = html[alt + 4];
    if (quote != '"' && quote != '\'') return "";
    const size_t end = html.find(quote, alt + 5);
    return end == std::string::npos ? "" : html.substr(alt + 5, end - alt - 5);
}

std::string HtmlText(const std::string& html) {
    std::string text;
    for (size_t i = 0; i < html.size();) {
        // Tested before the tag, because a comment starts with the same character and may hold a
        // '>' of its own. Left open, either one swallows the rest.
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
        } else if (html[i] == '<') {
            const size_t end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            text += ' ';
        } else {
            text += html[i] == '\n' || html[i] == '\r' || html[i] == '\t' ? ' ' : html[i];
            ++i;
        }
    }
    return text;
}

SourceLines::SourceLines(const std::vector<uint8_t>& bytes) : Bytes(bytes) {
    Starts.push_back(0);
    CharactersBefore.push_back(0);
    size_t characters = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') Starts.push_back(i + 1);
        characters += StartsCharacter(bytes[i]);
        // Taken after byte i is counted, so entry 1 covers bytes 0 to 63 and a source of exactly
        // 64 bytes has an entry for its end.
        if ((i + 1) % Stride == 0) CharactersBefore.push_back(characters);
    }
}

uint32_t SourceLines::CharacterColumn(int line, int byteColumn) const {
    if (line < 1 || static_cast<size_t>(line) > Starts.size() || byteColumn < 1) return 1;
    const size_t start = Starts[static_cast<size_t>(line) - 1];
    const size_t end = std::min(start + static_cast<size_t>(byteColumn) - 1, Bytes.size());
    // For a line that starts with a two-byte character, byte column 3 has one character before it
    // and becomes column 2.
    return static_cast<uint32_t>(CharactersUpTo(end) - CharactersUpTo(start) + 1);
}

size_t SourceLines::CharactersUpTo(size_t offset) const {
    // Offset 130 starts from entry 2, the count for 128 bytes, and scans bytes 128 and 129.
    size_t count = CharactersBefore[offset / Stride];
    for (size_t i = offset / Stride * Stride; i < offset; ++i) count += StartsCharacter(Bytes[i]);
    return count;
}

Place SourceLines::PlaceOf(cmark_node* node, Place otherwise) const {
    const int line = cmark_node_get_start_line(node);
    if (line < 1) return otherwise;
    return Place{static_cast<uint32_t>(line), CharacterColumn(line, cmark_node_get_start_column(node))};
}

}  // namespace selfshow::markdown
