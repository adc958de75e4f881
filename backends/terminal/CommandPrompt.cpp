/*
 * Shows a command's bytes as indented, wrapped text, with each byte outside printable ASCII
 * spelled out in reverse video so that it cannot pass for ordinary characters. VisibleForm
 * supplies the spelling and its width, and Writer collects the output.
 */
#include "backends/terminal/CommandPrompt.h"

namespace selfshow::terminal {

namespace {

constexpr char ReverseOn[] = "\x1b[7m";    // SGR 7
constexpr char ReverseOff[] = "\x1b[27m";  // SGR 27

struct Writer {
    char* Out;
    size_t Capacity;
    size_t Length = 0;

    void Put(char c) {
        // Characters beyond the capacity are dropped, and no terminating NUL is added; the
        // returned length marks the end.
        if (Length < Capacity) Out[Length++] = c;
    }
    void Put(const char* text) {
        while (*text) Put(*text++);
    }
};

bool Printable(uint8_t b) { return b >= 0x20 && b < 0x7F; }

// The byte's visible form (without the reverse video) and its width.
size_t VisibleForm(uint8_t b, char (&form)[5]) {
    constexpr char Hex[] = "0123456789ABCDEF";
    if (Printable(b)) {
        form[0] = static_cast<char>(b);
        form[1] = 0;
        return 1;
    }
    if (b < 0x80) {
        form[0] = '^';
        // ESC, 0x1B, becomes ^[ since 0x1B + 0x40 is 0x5B.
        form[1] = b == 0x7F ? '?' : static_cast<char>(b + 0x40);
        form[2] = 0;
        return 2;
    }
    form[0] = '\\';
    form[1] = 'x';
    form[2] = Hex[b >> 4];
    form[3] = Hex[b & 0x0F];
    form[4] = 0;
    return 4;
}

void Indent(Writer& w) {
    for (size_t i = 0; i < PromptIndent; ++i) w.Put(' ');
}

}  // namespace

size_t CommandForPrompt(const uint8_t* command, size_t length, char* out, size_t capacity) {
    Writer w{out, capacity};
    Indent(w);
    size_t column = 0;
    for (size_t i = 0; i < length; ++i) {
        char form[5];
        const size_t width = VisibleForm(command[i], form);
        // The test comes before the write, so a form such as \x9B stays whole on one line. Only
        // visible characters count towards the width, not the SGR sequences.
        if (column + width > PromptWidth) {
            w.Put("\r\n");
            Indent(w);
            column = 0;
        }
        const bool marked = !Printable(command[i]);
        if (marked) w.Put(ReverseOn);
        w.Put(form);
        if (marked) w.Put(ReverseOff);
        column += width;
    }
    return w.Length;
}

bool ReachesShellWhole(const uint8_t* command, size_t length) {
    // A zero byte would end the command early as a C string.
    for (size_t i = 0; i < length; ++i)
        if (command[i] == 0) return false;
    return true;
}

}  // namespace selfshow::terminal
