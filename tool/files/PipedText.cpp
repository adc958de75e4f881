#include "tool/files/PipedText.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>

#include "document/DocumentImage.h"
#include "platform/Platform.h"
#include "tool/files/DocumentInput.h"
#include "tool/sources/AnsiSequences.h"
#include "tool/sources/CellText.h"
#include "tool/sources/DocumentOptions.h"
#include "tool/sources/Encoding.h"
#include "tool/sources/ImageBuilding.h"
#include "tool/sources/TextReading.h"

namespace selfshow {

namespace {

constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Underscore = '_';
constexpr uint8_t Bell = 0x07;
// A byte the document cannot hold (a CR that ends no line) is shown as this.
constexpr uint8_t Unshowable = '?';

// Where the bytes stop being text, if they do.
PipedKind PipedKindOf(const std::vector<uint8_t>& bytes, bool utf8) {
    PipedKind kind;
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t at = i;
        if (bytes[i] == 0 || (utf8 ? !NextUtf8(bytes, i, cp) : (++i, false))) {
            kind.Binary = true;
            kind.At = at;
            kind.Nul = bytes[at] == 0;
            return kind;
        }
    }
    return kind;
}

// The lines of the document, each laid out in cells as a terminal would
// show it, then written 80 cells a line.
class PipedLines {
public:
    PipedLines(uint8_t base, std::vector<uint8_t>& text) : Base(base), Text(text) {}

    // A cell at the column, struck over what stands there.
    void Strike(TextCell cell) {
        if (Column < Row.size()) Row[Column] = Overstruck(Row[Column], cell);
        else Row.push_back(cell);
        ++Column;
    }
    // A cell at the end of the line, as it is.
    void Append(TextCell cell) {
        Row.push_back(cell);
        Column = Row.size();
    }
    void Back() { Column -= Column > 0; }
    void ToLineStart() { Column = 0; }
    void ToColumn(size_t column) {
        while (Row.size() < column) Row.push_back(TextCell{' ', Base});
        Column = column;
    }
    size_t At() const { return Column; }

    void EndLine() {
        while (!Row.empty() && Row.back().Char == ' ' && Row.back().Attribute == Base) Row.pop_back();
        size_t from = 0;
        do {
            const size_t to = std::min(Row.size(), from + ScreenColumns);
            AppendCellRow(CellRow(Row.begin() + static_cast<long>(from), Row.begin() + static_cast<long>(to)), Base, Text);
            Text.insert(Text.end(), {CR, LF});
            from = to;
        } while (from < Row.size());
        Row.clear();
        Column = 0;
        ++Lines;
    }
    // The last line, when the bytes do not end in a line end; one line at least.
    void Finish() {
        if (!Row.empty() || Lines == 0) EndLine();
    }

    uint8_t Bold() const { return static_cast<uint8_t>((Base & 0xF0) | BoldForeground); }
    uint8_t Underlined() const { return static_cast<uint8_t>((Base & 0xF0) | UnderlineForeground); }

private:
    // What man's overstrike means: the same letter twice is bold, a letter
    // over an underscore (or one under it) is underlined; any other the new one.
    TextCell Overstruck(TextCell under, TextCell over) const {
        if (under.Char == over.Char) return TextCell{over.Char, Bold()};
        if (under.Char == Underscore) return TextCell{over.Char, Underlined()};
        if (over.Char == Underscore) return TextCell{under.Char, Underlined()};
        return over;
    }

    const uint8_t Base;
    std::vector<uint8_t>& Text;
    CellRow Row;
    size_t Column = 0;
    size_t Lines = 0;
};

// Text: UTF-8 (or the code page's bytes) with what a terminal acts on.
class TextReader {
public:
    TextReader(const std::vector<uint8_t>& bytes, const BuildSettings& settings, PipedLines& lines)
        : Bytes(bytes), Settings(settings), Page(settings.Reading.Page), Lines(lines) {
        Current.Base = settings.Colour;
        Current.Reset();
    }

    // What the text asks bit 7 to mean, as ANSI art asks.
    const BitSevenRequest& BitSeven() const { return Request; }

    void Read() {
        for (size_t i = 0; i < Bytes.size();) {
            const uint8_t b = Bytes[i];
            if (b == Escape) i = Sequence(i);
            else if (b == LF) Lines.EndLine(), ++i;
            else if (b == CR) {
                if (i + 1 < Bytes.size() && Bytes[i + 1] == LF) Lines.EndLine(), ++i;
                else Lines.ToLineStart();
                ++i;
            } else if (b == Backspace) Lines.Back(), ++i;
            else if (b == '\t' && Settings.Reading.TabWidth != 0) {
                const size_t width = Settings.Reading.TabWidth;
                Lines.ToColumn((Lines.At() / width + 1) * width);
                ++i;
            } else if (b == Bell) ++i;
            else i = Character(i);
        }
    }

private:
    uint8_t Attribute() const {
        const bool plain = Current.Foreground < 0 && !Current.BrightForeground && !Current.Reverse;
        const uint8_t background = Current.Attribute() & 0xF0;
        if (plain && Current.Bold) return static_cast<uint8_t>(background | BoldForeground);
        if (plain && Underline) return static_cast<uint8_t>(background | UnderlineForeground);
        return Current.Attribute();
    }

    void Put(uint8_t byte) {
        Request.Drawn(Current);
        Lines.Strike(TextCell{byte, Attribute()});
    }

    // One character at i; returns the byte after it.
    size_t Character(size_t i) {
        if (!Settings.Reading.Utf8) {
            Put(Bytes[i]);
            return i + 1;
        }
        char32_t cp = 0;
        // The bytes are UTF-8 (PipedKindOf said so), but a sequence that
        // swallowed a character's first byte leaves the rest of it stranded.
        if (!NextUtf8(Bytes, i, cp)) {
            Put(Unshowable);
            return i + 1;
        }
        // A glyph whose byte is a line end (◙, ♪) cannot be stored: the byte
        // would end the line. It takes its nearest form, as one the code page lacks.
        uint8_t byte = 0;
        if (Page.ByteOf(cp, byte) && byte != CR && byte != LF) Put(byte);
        else
            for (uint8_t b : FormInPage(Page, cp).Written) Put(b);
        return i;
    }

    // An escape sequence at i: SGR sets the colours and ESC [ ?33h asks for
    // bright backgrounds, as in art; the rest is passed over, as a pager that
    // shows colours does. Returns the byte after it.
    size_t Sequence(size_t i) {
        const size_t end = Bytes.size();
        if (i + 1 >= end) return end;
        const uint8_t kind = Bytes[i + 1];
        if (kind == '[') {
            const ControlSequence read = ReadControlSequence(Bytes, i, end);
            if (read.End == ControlSequence::Ending::Final && read.Final == 'm' && !read.PrivateMode) Select(read.Parameters);
            else Request.TakeMode(Bytes, i, read);
            return read.Next;
        }
        if (kind == ']') {  // an operating-system command (a window title, a link): up to BEL or ESC backslash
            for (size_t j = i + 2; j < end; ++j) {
                if (Bytes[j] == Bell) return j + 1;
                if (Bytes[j] == Escape) return j + 1 < end && Bytes[j + 1] == '\\' ? j + 2 : j;
            }
            return end;
        }
        // Intermediate bytes, then the final one; a byte beyond ASCII is no part of it.
        size_t j = i + 1;
        while (j < end && Bytes[j] >= 0x20 && Bytes[j] <= 0x2F) ++j;
        return j < end && Bytes[j] < 0x80 ? j + 1 : j;
    }

    void Select(std::vector<long> parameters) {
        std::vector<long> colours;
        for (long& p : parameters) {
            p = std::max(p, 0L);
            if (p == 4) Underline = true;
            else if (p == 24) Underline = false;
            else {
                if (p == 0) Underline = false;
                colours.push_back(p);
            }
        }
        SelectGraphics(Current, colours, [](long) {});
    }

    const std::vector<uint8_t>& Bytes;
    const BuildSettings& Settings;
    const CodePage Page;
    PipedLines& Lines;
    Pen Current;
    bool Underline = false;
    BitSevenRequest Request;
};

// Bytes that are no text: each a glyph of the code page, lines at LF.
void ReadBinary(const std::vector<uint8_t>& bytes, uint8_t base, PipedLines& lines) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = bytes[i];
        if (b == LF) lines.EndLine();
        else if (b == CR && i + 1 < bytes.size() && bytes[i + 1] == LF) continue;
        else lines.Append(TextCell{b == CR ? Unshowable : b, base});
    }
}

long MonotonicMilliseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void WriteTo(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

constexpr const char* StandardInput = "standard input";

// Whether the image is valid; what is wrong with it in error when not.
bool Valid(const LoadedDocument& loaded, std::string& error) {
    const ImageCheck check = ValidateImage(loaded.Doc);
    if (check.Fault == ImageFault::None) return true;
    error = DescribeImageCheck(check);
    return false;
}

// The error named as standard input's; false.
bool Named(std::string& error) {
    const std::string name = std::string(StandardInput) + ":";
    if (error.rfind(name, 0) != 0) error = name + " " + error;
    return false;
}

}  // namespace

PipedKind ConvertPipedText(const std::vector<uint8_t>& raw, const BuildSettings& settings, ConvertedSource& out) {
    out = ConvertedSource{};
    const std::vector<uint8_t> bytes = WithoutByteOrderMark(raw);
    const PipedKind kind = PipedKindOf(bytes, settings.Reading.Utf8);
    PipedLines lines(settings.Colour, out.Text);
    if (kind.Binary) {
        ReadBinary(bytes, settings.Colour, lines);
    } else {
        TextReader reader(bytes, settings, lines);
        reader.Read();
        out.BrightBackgrounds = reader.BitSeven().AsksForBrightBackgrounds();
    }
    lines.Finish();
    out.Made = true;
    return kind;
}

std::string DescribePipedKind(const PipedKind& kind, const CodePage& page) {
    if (!kind.Binary) return "";
    return std::string("standard input is not text (") + (kind.Nul ? "a NUL" : "a byte that is not UTF-8") +
           " at byte " + std::to_string(kind.At) + "): it is shown as bytes of code page " +
           std::to_string(page.Number);
}

bool ReadPipe(int fd, int ttyFd, size_t limit, PipeInput& input, std::string& error) {
    // A pipe that ends soon is shown without a word; one that keeps the
    // reader waiting says so, and how much has come, a few times a second.
    constexpr long QuietMs = 500, RefreshMs = 250;
    constexpr size_t Chunk = 65536;
    input = PipeInput{};
    const long start = MonotonicMilliseconds();
    long told = 0;
    bool telling = false;
    for (;;) {
        const long now = MonotonicMilliseconds();
        if (ttyFd >= 0 && now - start >= QuietMs && now - told >= RefreshMs) {
            WriteTo(ttyFd, "\rselfshow: standard input has not ended; " + std::to_string(input.Bytes.size()) +
                               " bytes so far. Press Enter to read what has come.\x1b[K");
            telling = true;
            told = now;
        }
        const long wait = telling ? RefreshMs : std::max(1L, QuietMs - (now - start));
        struct pollfd fds[2] = {{fd, POLLIN, 0}, {ttyFd, POLLIN, 0}};
        const int ready = poll(fds, ttyFd >= 0 && telling ? 2 : 1, ttyFd >= 0 ? static_cast<int>(wait) : -1);
        if (ready < 0 && errno != EINTR) {
            error = std::string("standard input: ") + std::strerror(errno);
            return false;
        }
        if (ready <= 0) continue;
        if (telling && (fds[1].revents & POLLIN)) {
            uint8_t line[256];
            (void)!read(ttyFd, line, sizeof line);
            input.Ended = false;
            break;
        }
        if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        const size_t have = input.Bytes.size();
        input.Bytes.resize(have + Chunk);
        const ssize_t n = read(fd, input.Bytes.data() + have, Chunk);
        input.Bytes.resize(have + static_cast<size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            error = std::string("standard input: ") + std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        if (input.Bytes.size() > limit) {
            input.Bytes.resize(limit);
            input.Cut = true;
            break;
        }
    }
    if (telling) WriteTo(ttyFd, "\r\x1b[K");
    return true;
}

bool LoadPipedDocument(const std::vector<uint8_t>& bytes, const BuildSettings& settings, LoadedDocument& loaded,
                       std::string& error) {
    const bool image = KindOf(bytes) != FileKind::Source;
    if (image || settings.Reading.From != SourceFormat::ByName) {
        const bool read = ImageFromBytes(bytes, settings, loaded, error, StandardInput) && Valid(loaded, error);
        if (read || !image) return read || Named(error);
        // Bytes that begin as an executable's but are none are bytes all the same: shown, with why.
        std::cerr << "selfshow: " << StandardInput << ": " << error << "; its bytes are shown\n";
        error.clear();
    }
    ConvertedSource converted;
    const PipedKind kind = ConvertPipedText(bytes, settings, converted);
    if (kind.Binary) std::cerr << "selfshow: " << DescribePipedKind(kind, settings.Reading.Page) << "\n";
    return (ImageFromCodePageText(converted.Text, ShownAsAsked(settings, converted), loaded, error) && Valid(loaded, error)) || Named(error);
}

}  // namespace selfshow
