// Reading the document back out of a page the tool wrote: the payload in
// its document block, checked as the native executable's is, and the
// language the page names.
#include <algorithm>
#include <memory>
#include <string_view>

#include "backends/native/Payload.h"
#include "tool/common/Json.h"
#include "tool/files/CodePageRecord.h"
#include "tool/files/ImageFile.h"
#include "tool/files/WebPage.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/ImageBuilding.h"

namespace selfshow {

namespace {

// The page's script reads its document from the element that
// getElementById("d") gives: the first in the document with that id. The
// tool reads the same element, found as a browser's HTML tokenizer finds
// elements: comments, the text of script, style, title, textarea and the
// like, and bogus comments hold none; a template's content is no part of the
// document. What this reading does not follow as a browser does (SVG and
// MathML content, CDATA, a script's comment escapes, frameset, plaintext)
// refuses the page, as does a second element with the id in the page, which
// a table could move in front of the first. So the element found is the
// browser's.
class PageScan {
public:
    explicit PageScan(const std::string& text) : Text(text) {}

    bool Find(std::string& content, std::string& error) {
        while (At < Text.size() && Fault.empty()) {
            const size_t lt = Text.find('<', At);
            if (lt == std::string::npos) break;
            At = lt;
            Markup();
        }
        if (!Fault.empty()) {
            error = Fault;
            return false;
        }
        if (Found == 0) {
            error = "it has no element with the id d, which holds the document";
            return false;
        }
        if (Found > 1) {
            error = "it has " + std::to_string(Found) + " elements with the id d; a page holds one document";
            return false;
        }
        if (!FoundScript) {
            error = "its element with the id d is a <" + FoundName + ">, not the document's script block";
            return false;
        }
        content = FoundContent;
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }
    bool StartsWith(size_t at, const char* what, bool anyCase = false) const {
        for (size_t i = 0; what[i]; ++i)
            if (at + i >= Text.size() || (anyCase ? Lower(Text[at + i]) : Text[at + i]) != what[i]) return false;
        return true;
    }

    // At is at a '<'.
    void Markup() {
        const char next = At + 1 < Text.size() ? Text[At + 1] : 0;
        if (StartsWith(At, "<!--")) return Comment();
        if (StartsWith(At, "<![CDATA[")) {
            Fault = "it holds a CDATA section, which this reading does not take as a browser would";
            return;
        }
        if (next == '!' || next == '?') return SkipPast('>');
        if (next == '/') {
            if (At + 2 < Text.size() && IsLetter(Text[At + 2])) {
                At += 2;
                const std::string name = TagName();
                Attributes(nullptr);
                if (name == "template" && TemplateDepth > 0) --TemplateDepth;
                return;
            }
            return SkipPast('>');
        }
        if (!IsLetter(next)) {
            ++At;  // a '<' of the text
            return;
        }
        ++At;
        const std::string name = TagName();
        std::string id;
        bool hasId = false;
        if (!Attributes(&id, &hasId)) return;  // the file ends inside the tag: no element
        std::string content;
        if (name == "svg" || name == "math" || name == "frameset" || name == "plaintext") {
            Fault = "it holds a <" + name + "> element, which this reading does not take as a browser would";
            return;
        }
        if (name == "script") {
            if (!RawText(name, content)) return;
            if (content.find("<!--") != std::string::npos) {
                Fault = "a script of it holds \"<!--\", which this reading does not take as a browser would";
                return;
            }
        } else if (name == "style" || name == "xmp" || name == "iframe" || name == "noembed" || name == "noframes" ||
                   name == "noscript" || name == "title" || name == "textarea") {
            if (!RawText(name, content)) return;
        }
        // A template's content is a fragment of its own, outside the page.
        if (hasId && id == "d" && TemplateDepth == 0 && Found++ == 0) {
            FoundScript = name == "script";
            FoundName = name;
            FoundContent = content;
        }
        if (name == "template") ++TemplateDepth;
    }

    void Comment() {
        size_t j = At + 4;
        if (StartsWith(j, ">")) {
            At = j + 1;
            return;
        }
        if (StartsWith(j, "->")) {
            At = j + 2;
            return;
        }
        for (; j < Text.size(); ++j) {
            if (StartsWith(j, "-->")) {
                At = j + 3;
                return;
            }
            if (StartsWith(j, "--!>")) {
                At = j + 4;
                return;
            }
        }
        At = Text.size();
    }

    void SkipPast(char c) {
        const size_t end = Text.find(c, At + 1);
        At = end == std::string::npos ? Text.size() : end + 1;
    }

    std::string TagName() {
        std::string name;
        while (At < Text.size() && !IsSpace(Text[At]) && Text[At] != '/' && Text[At] != '>') name += Lower(Text[At++]);
        return name;
    }

    // The attributes up to the tag's '>'; the first id attribute's value,
    // its numeric character references read. False when the file ends first.
    bool Attributes(std::string* id, bool* hasId = nullptr) {
        for (;;) {
            while (At < Text.size() && (IsSpace(Text[At]) || Text[At] == '/')) ++At;
            if (At >= Text.size()) return false;
            if (Text[At] == '>') {
                ++At;
                return true;
            }
            std::string name(1, Lower(Text[At++]));
            while (At < Text.size() && !IsSpace(Text[At]) && Text[At] != '/' && Text[At] != '>' && Text[At] != '=')
                name += Lower(Text[At++]);
            while (At < Text.size() && IsSpace(Text[At])) ++At;
            std::string value;
            if (At < Text.size() && Text[At] == '=') {
                ++At;
                while (At < Text.size() && IsSpace(Text[At])) ++At;
                if (At >= Text.size()) return false;
                const char quote = Text[At];
                if (quote == '"' || quote == '\'') {
                    const size_t end = Text.find(quote, At + 1);
                    if (end == std::string::npos) return false;
                    value = Text.substr(At + 1, end - At - 1);
                    At = end + 1;
                } else {
                    while (At < Text.size() && !IsSpace(Text[At]) && Text[At] != '>') value += Text[At++];
                }
            }
            if (id && name == "id" && !*hasId) {
                *hasId = true;
                *id = WithNumericReferences(value);
            }
        }
    }

    // A value with its numeric character references (&#100; &#x64, the
    // semicolon optional) as characters; any other '&' stays, and no named
    // reference stands for a plain letter.
    static std::string WithNumericReferences(const std::string& value) {
        std::string out;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '&' || i + 2 >= value.size() || value[i + 1] != '#') {
                out += value[i];
                continue;
            }
            size_t j = i + 2;
            const bool hex = value[j] == 'x' || value[j] == 'X';
            if (hex) ++j;
            uint32_t code = 0;
            const size_t digits = j;
            for (; j < value.size(); ++j) {
                const char c = value[j];
                const int digit = c >= '0' && c <= '9' ? c - '0'
                                  : hex && Lower(c) >= 'a' && Lower(c) <= 'f' ? Lower(c) - 'a' + 10 : -1;
                if (digit < 0) break;
                code = std::min<uint32_t>(code * (hex ? 16 : 10) + static_cast<uint32_t>(digit), 0x110000);
            }
            if (j == digits) {
                out += value[i];
                continue;
            }
            out += code < 0x80 ? static_cast<char>(code) : '?';
            if (j < value.size() && value[j] == ';') ++j;
            i = j - 1;
        }
        return out;
    }

    // The text of a raw text or RCDATA element up to its end tag, which is
    // consumed; false when none ends it (the rest of the file is its text).
    bool RawText(const std::string& name, std::string& content) {
        for (size_t j = At; j < Text.size(); ++j) {
            if (Text[j] != '<' || !StartsWith(j + 1, "/") || !StartsWith(j + 2, name.c_str(), true)) continue;
            const size_t after = j + 2 + name.size();
            if (after < Text.size() && !IsSpace(Text[after]) && Text[after] != '/' && Text[after] != '>') continue;
            content = Text.substr(At, j - At);
            At = after;
            return Attributes(nullptr);
        }
        content = Text.substr(At);
        At = Text.size();
        return true;
    }

    const std::string& Text;
    size_t At = 0;
    size_t TemplateDepth = 0;
    size_t Found = 0;
    bool FoundScript = false;
    std::string FoundName, FoundContent, Fault;
};

bool FindDocumentElement(const std::string& text, std::string& content, std::string& error) {
    return PageScan(text).Find(content, error);
}

// The tag of the page's <html lang="...">; empty for none or "und", where
// the page did not know it either.
std::string PageLanguage(const std::string& page) {
    constexpr char Start[] = "<html lang=\"";
    const size_t at = page.find(Start);
    if (at == std::string::npos) return "";
    const size_t from = at + sizeof Start - 1, end = page.find('"', from);
    const std::string tag = end == std::string::npos ? "" : page.substr(from, end - from);
    return tag != "und" && IsLanguageTag(tag) ? tag : "";
}

}  // namespace

bool LooksLikeWebPage(const std::vector<uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return text.substr(0, sizeof PageStart - 1) == PageStart && text.find(DocumentBlock) != std::string_view::npos;
}

bool ImageFromWebPage(const std::vector<uint8_t>& page, LoadedDocument& loaded, std::string& error) {
    const std::string text(page.begin(), page.end());
    std::string block;
    if (!FindDocumentElement(text, block, error)) {
        error = "not a document page: " + error;
        return false;
    }
    std::vector<uint8_t> payload;
    if (!FromBase64(block, payload)) {
        error = "not a document page: its document block is not Base64";
        return false;
    }
    loaded.Segment = std::make_unique<uint8_t[]>(SegmentSize);
    uint16_t codePage = 0;
    const native::PayloadFault fault = native::UnpackStandalonePayload(
        payload.data(), payload.size(), loaded.Segment.get(), loaded.Doc, loaded.Settings, codePage);
    if (fault == native::PayloadFault::None) KeepUnpackedImage(loaded);
    if (TakePayloadCodePage(fault, codePage, loaded, error)) {
        loaded.Language = PageLanguage(text);
        return true;
    }
    error = "the page's document: " + error;
    return false;
}

}  // namespace selfshow
