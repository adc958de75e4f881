// The text a reader sees with nothing hidden, for output that is no screen:
// a pipe, a file, a terminal that cannot place the cursor.
#include "platform/CodePage.h"
#include "render/Render.h"

namespace selfshow {

namespace {

// One line's bytes up to its first CR, where drawing stops; codes read as the
// viewer reads them, and every code's bytes dropped but the tildes it shows.
void WriteLineWithoutCodes(const uint8_t* bytes, size_t length, PlainSink out) {
    const TextLine line{bytes, length};
    for (size_t i = 0; i < length;) {
        const LineCode code = ReadLineCode(line, i);
        if (code.Kind == CodeKind::Text) out.Put(out.Context, code.Byte);
        else if (RowOf(code.Kind).TakesColumn) out.Put(out.Context, Tilde);
        i += code.Length;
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
    const CodePage& Page;
    bool HeldCr;

    void Glyph(uint8_t b) {
        char utf8[3];
        const int length = EncodeUtf8(Page.Glyph(b), utf8);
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

void WritePlainUtf8(const uint8_t* text, size_t length, const CodePage& page, PlainSink out) {
    Utf8Lines lines{out, page, false};
    WritePlainText(text, length, PlainSink{&lines, Utf8Lines::Put});
    if (lines.HeldCr) lines.Glyph(CR);
}

}  // namespace selfshow
