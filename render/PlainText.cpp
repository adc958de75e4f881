// The text a reader sees with nothing hidden, for output that is no screen:
// a pipe, a file, a terminal that cannot place the cursor.
#include "platform/Cp437.h"
#include "render/Render.h"

namespace selfshow {

namespace {

constexpr uint8_t Slash = '/';
constexpr uint8_t Hash = '#';
constexpr uint8_t OpenBrace = '{';
constexpr uint8_t CloseBrace = '}';

// One line's bytes up to its first CR, where drawing stops; codes read as the
// viewer reads them, and every code's bytes dropped.
void WriteLineWithoutCodes(const uint8_t* line, size_t length, PlainSink out) {
    auto at = [&](size_t i) { return i < length ? line[i] : CR; };  // the CR stands behind the last byte
    size_t i = 0;
    while (i < length) {
        const uint8_t b = line[i];
        if (b != Tilde) {
            out.Put(out.Context, b);
            ++i;
            continue;
        }
        const uint8_t after = at(i + 1);
        size_t used = 1;
        if (after == Tilde) {
            out.Put(out.Context, Tilde);
            used = 2;
        } else if (after == OpenBrace) {
            used = 1;  // the brace is shown
        } else if (after == Slash) {
            const uint8_t command = at(i + 2);
            size_t next = i + 3;
            bool brace = command == OpenBrace;
            if (TakesArgument(command)) brace = at(next++) == OpenBrace;  // the brace, or the byte lost in its place
            if (brace) {
                while (next < length && line[next] != CloseBrace) ++next;
                ++next;  // the brace that closes it
            }
            used = next - i;
        } else if (after == Hash || (IsHexDigit(after) && IsHexDigit(at(i + 2)))) {
            used = 3;
        } else if (IsHexDigit(after)) {
            used = 1;  // a lone digit: the tilde goes, the digit is shown
        } else {
            out.Put(out.Context, Tilde);  // starts no code
        }
        i += used;
    }
}

}  // namespace

void WritePlainText(const uint8_t* text, size_t length, PlainSink out) {
    size_t start = 0;
    while (start < length) {
        size_t shown = 0;
        while (start + shown < length && text[start + shown] != CR && text[start + shown] != LF) ++shown;
        WriteLineWithoutCodes(text + start, shown, out);
        // The line end as stored: the bytes from the first CR to the LF.
        size_t end = start + shown;
        while (end < length && text[end] != LF) out.Put(out.Context, text[end++]);
        if (end < length) out.Put(out.Context, text[end++]);
        start = end;
    }
}

namespace {

struct Utf8Lines {
    PlainSink Out;
    bool HeldCr;

    void Glyph(uint8_t b) {
        char utf8[3];
        const int length = EncodeUtf8(Cp437Glyphs[b], utf8);
        for (int i = 0; i < length; ++i) Out.Put(Out.Context, static_cast<uint8_t>(utf8[i]));
    }
    // A CR waits for the next byte: before an LF it is part of the line end.
    static void Put(void* context, uint8_t b) {
        Utf8Lines& self = *static_cast<Utf8Lines*>(context);
        if (self.HeldCr && b != LF) self.Glyph(CR);
        self.HeldCr = b == CR;
        if (b == LF) self.Out.Put(self.Out.Context, LF);
        else if (b != CR) self.Glyph(b);
    }
};

}  // namespace

void WritePlainUtf8(const uint8_t* text, size_t length, PlainSink out) {
    Utf8Lines lines{out, false};
    WritePlainText(text, length, PlainSink{&lines, Utf8Lines::Put});
    if (lines.HeldCr) lines.Glyph(CR);
}

}  // namespace selfshow
