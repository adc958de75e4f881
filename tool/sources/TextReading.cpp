/*
 * Picks a source's format and turns its bytes into code page text. ReadSourceText drops the
 * byte-order mark, decodes UTF-8 if asked to, then expands tabs. Tabs come last because their
 * stops count the bytes of the decoded text, not those of the UTF-8. NormaliseLineEnds is a
 * separate step that ReadSourceText does not call, so its result keeps the line ends it was given.
 */
#include "tool/sources/TextReading.h"

#include <cstring>
#include <sys/stat.h>

#include "codes/Codes.h"
#include "tool/common/Findings.h"
#include "tool/sources/Encoding.h"

namespace selfshow {

namespace {

// Whether the name ends in the extension, in capitals or small letters.
bool HasExtension(const std::string& path, const char* extension) {
    const size_t length = std::strlen(extension);
    if (path.size() < length) return false;
    // Setting bit 20h turns capitals into small letters, so "NOTES.MD" matches ".md"; the
    // extension itself must be given in small letters.
    for (size_t i = 0; i < length; ++i)
        if ((path[path.size() - length + i] | 0x20) != extension[i]) return false;
    return true;
}

}  // namespace

// A CR is held back and written with its LF, so "a\nb" and "a\r\nb" both become "a\r\nb\r\n".
// Empty input stays empty. On an error, text keeps what was converted before the lone CR.
bool NormaliseLineEnds(const std::vector<uint8_t>& raw, std::vector<uint8_t>& text, std::string& error) {
    text.clear();
    text.reserve(raw.size() + raw.size() / 16 + 2);
    size_t line = 1;
    for (size_t i = 0; i < raw.size(); ++i) {
        const uint8_t b = raw[i];
        if (b == CR) {
            if (i + 1 >= raw.size() || raw[i + 1] != LF) {
                error = "line " + std::to_string(line) + ": a CR without an LF after it (byte " + std::to_string(i) +
                        ")";
                return false;
            }
            continue;  // the LF that follows writes the pair
        }
        if (b == LF) {
            text.push_back(CR);
            ++line;
        }
        text.push_back(b);
    }
    if (!text.empty() && text.back() != LF) {
        text.push_back(CR);
        text.push_back(LF);
    }
    return true;
}

// The width must not be 0, as it is a divisor here.
std::vector<uint8_t> ExpandTabs(const std::vector<uint8_t>& text, unsigned width, const std::vector<bool>* tabs) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    unsigned column = 0;
    size_t nines = 0;  // the bytes 09h so far
    for (const uint8_t b : text) {
        // The nth byte 09h in text answers to the nth entry of tabs, so nines counts glyphs and
        // tabs alike. A byte 09h beyond the list is expanded.
        const bool glyph = b == '\t' && tabs && nines < tabs->size() && !(*tabs)[nines];
        if (b == '\t') ++nines;
        if (b != '\t' || glyph) {
            out.push_back(b);
            column = b == '\n' || b == '\r' ? 0 : column + 1;
            continue;
        }
        // At least one space is written: with width 8, a tab at column 3 gives 5 spaces and one at
        // column 8 gives 8.
        do out.push_back(' ');
        while (++column % width != 0);
    }
    return out;
}

std::vector<uint8_t> WithoutByteOrderMark(const std::vector<uint8_t>& raw) {
    constexpr unsigned ByteOrderMarkSize = 3;
    constexpr uint8_t ByteOrderMark[ByteOrderMarkSize] = {0xEF, 0xBB, 0xBF};
    const bool marked = raw.size() >= ByteOrderMarkSize && std::memcmp(raw.data(), ByteOrderMark, ByteOrderMarkSize) == 0;
    return std::vector<uint8_t>(raw.begin() + (marked ? ByteOrderMarkSize : 0), raw.end());
}

bool ReadSourceText(const std::vector<uint8_t>& raw, const TextReading& reading, std::vector<uint8_t>& text,
                    std::vector<TextFault>& faults, CharacterTally* tally) {
    faults.clear();
    const std::vector<uint8_t> body = WithoutByteOrderMark(raw);
    if (!reading.Utf8) {
        text = body;
    } else {
        DecodedText decoded;
        DecodeUtf8(body, reading.Page, decoded);  // each fault taken as a "?", so the rest reads on
        text = std::move(decoded.Bytes);
        faults = std::move(decoded.Faults);
        if (tally) *tally = std::move(decoded.Tally);
    }
    // Width 0 keeps the tabs and must return before ExpandTabs divides by it.
    if (reading.TabWidth == 0) return faults.empty();
    if (!reading.Utf8) {
        text = ExpandTabs(text, reading.TabWidth);
    } else {
        // TabsOf gets the same mark-free bytes that were decoded, so its entries line up with the
        // bytes 09h in text.
        const std::vector<bool> tabs = TabsOf(body);
        text = ExpandTabs(text, reading.TabWidth, &tabs);
    }
    return faults.empty();
}

std::string DescribeTextFaults(const std::string& path, const std::vector<TextFault>& faults) {
    std::string out;
    for (const TextFault& f : faults)
        out += (out.empty() ? "" : "\n") + DescribeFinding(path, Finding{f.Line, f.Column, Severity::Error, f.Message});
    return out;
}

SourceFormat SourceFormatFor(const std::string& path, SourceFormat given) {
    if (given != SourceFormat::ByName) return given;
    if (HasExtension(path, ".md") || HasExtension(path, ".markdown")) return SourceFormat::Markdown;
    if (HasExtension(path, ".ans")) return SourceFormat::Ansi;
    return SourceFormat::Text;
}

std::string SourceNameOf(const std::string& path) {
    struct stat info {};
    // A pipe, a device or a path that cannot be examined has no name to give.
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "";
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // path.
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace selfshow
