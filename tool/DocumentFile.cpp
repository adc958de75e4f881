#include "tool/DocumentFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tool/Encoding.h"
#include "tool/WebPage.h"

namespace selfshow {

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": read error";
        return false;
    }
    return true;
}

// raw and text must be different vectors, since text is emptied before raw is read. "a", LF, "b"
// becomes "a", CR, LF, "b", CR, LF; an empty input stays empty and gets no line end.
bool NormaliseLineEnds(const std::vector<uint8_t>& raw, std::vector<uint8_t>& text, std::string& error) {
    text.clear();
    // Only an estimate, one added CR for every 16 bytes and a final CR LF; a text of shorter lines
    // just makes the vector grow.
    text.reserve(raw.size() + raw.size() / 16 + 2);
    size_t line = 1;
    for (size_t i = 0; i < raw.size(); ++i) {
        const uint8_t b = raw[i];
        if (b == CR) {
            if (i + 1 >= raw.size() || raw[i + 1] != LF) {
                // The line is counted from 1, the byte offset from 0.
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

bool ParseTitle(const std::string& text, BuildSettings& settings, std::string& error) {
    std::vector<uint8_t> title;
    if (!DecodeText(std::vector<uint8_t>(text.begin(), text.end()), title, error)) {
        error = "--title: " + error;
        return false;
    }
    if (title.size() > 80) {
        error = "--title: " + std::to_string(title.size()) + " characters; the title bar holds 80";
        return false;
    }
    settings.HasTitle = true;
    settings.Title = title;
    return true;
}

bool ParseStatus(const std::string& text, BuildSettings& settings, std::string& error) {
    std::vector<uint8_t> status;
    if (!DecodeText(std::vector<uint8_t>(text.begin(), text.end()), status, error)) {
        error = "--status: " + error;
        return false;
    }
    if (status.size() > KeySummaryCells) {
        error = "--status: " + std::to_string(status.size()) + " characters; the key summary holds 63";
        return false;
    }
    settings.HasStatus = true;
    settings.Status = status;
    return true;
}

bool ParseColour(const std::string& text, BuildSettings& settings, std::string& error) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() != 2 || nibble(text[0]) < 0 || nibble(text[1]) < 0) {
        error = "--colour: '" + text + "' is not two hex digits";
        return false;
    }
    settings.Colour = static_cast<uint8_t>(nibble(text[0]) << 4 | nibble(text[1]));
    return true;
}

namespace {

void ApplySettings(const BuildSettings& settings, StoredSettings& stored) {
    stored.TextAttribute = settings.Colour;
    CentreTitle(settings.Title.data(), settings.HasTitle ? settings.Title.size() : 0, stored.HeaderLine);
    // The default line goes in first, then a given status replaces its first KeySummaryCells cells
    // and leaves the rest. Spaces fill what the status does not reach, so nothing of the default
    // summary shows through: "Hi" is followed by 61 spaces, and an empty status blanks the
    // summary.
    DefaultStatusLine(stored.StatusLine);
    if (settings.HasStatus) {
        for (size_t i = 0; i < KeySummaryCells; ++i)
            stored.StatusLine[i] = i < settings.Status.size() ? settings.Status[i] : ' ';
    }
}

}  // namespace

std::string DescribeImageCheck(const ImageCheck& check) {
    char where[64];
    std::snprintf(where, sizeof where, " (line %u, position %04Xh)", unsigned{check.Line}, unsigned(check.Position));
    return std::string("invalid document image: ") + DescribeFault(check.Fault) + where;
}

bool ImageFromSource(const std::vector<uint8_t>& raw, const BuildSettings& settings, LoadedDocument& loaded,
                     std::string& error) {
    std::vector<uint8_t> decoded;
    return DecodeText(raw, decoded, error) && ImageFromCp437Text(decoded, settings, loaded, error);
}

bool ImageFromCp437Text(const std::vector<uint8_t>& decoded, const BuildSettings& settings, LoadedDocument& loaded,
                        std::string& error) {
    std::vector<uint8_t> text;
    if (!NormaliseLineEnds(decoded, text, error)) return false;
    size_t lines = 0;
    for (uint8_t b : text) lines += b == LF;
    const size_t room = SegmentSize - DefaultTextStart;
    const size_t needed = text.size() + 2 * (lines + 1);
    if (needed > room) {
        error = "document too large: " + std::to_string(text.size()) + " bytes of text and " +
                std::to_string(lines + 1) + " line table entries need " + std::to_string(needed) +
                " bytes; an image has room for " + std::to_string(room);
        return false;
    }
    loaded.Segment = std::make_unique<uint8_t[]>(SegmentSize);
    std::memcpy(loaded.Segment.get() + DefaultTextStart, text.data(), text.size());
    loaded.Doc.Segment = loaded.Segment.get();
    loaded.Doc.TextStart = DefaultTextStart;
    loaded.Doc.DocumentLength = static_cast<uint16_t>(text.size());
    DeriveLineTable(loaded.Segment.get(), loaded.Doc);
    ApplySettings(settings, loaded.Settings);
    return true;
}

bool LooksLikeImage(const std::vector<uint8_t>& bytes) {
    constexpr size_t HeaderBytes = 64;
    if (PayloadTrailerEnd(bytes)) return true;  // a viewer stub with the document behind it
    if (bytes.size() < 2 || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    for (size_t i = 2; i < bytes.size() && i < HeaderBytes; ++i)
        if (bytes[i] == 0) return true;
    return false;
}

bool LoadDocument(const std::string& path, const BuildSettings& settings, LoadedDocument& loaded,
                  std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    const bool read = LooksLikeImage(bytes)     ? ImageFromFile(bytes, loaded, error)
                      : LooksLikeWebPage(bytes) ? ImageFromWebPage(bytes, loaded, error)
                                                : ImageFromSource(bytes, settings, loaded, error);
    if (!read) {
        error = path + ": " + error;
        return false;
    }
    const ImageCheck check = ValidateImage(loaded.Doc);
    if (check.Fault != ImageFault::None) {
        error = path + ": " + DescribeImageCheck(check);
        return false;
    }
    return true;
}

}  // namespace selfshow
