#include "backends/terminal/RunTerminal.h"

#include <unistd.h>

#include "backends/terminal/Traits.h"
#include "backends/terminal/Tty.h"
#include "render/Render.h"
#include "viewer/Viewer.h"

namespace selfshow::terminal {

namespace {

// One viewer per process: both are large and live for the whole run.
TerminalPc Pc;
Viewer TheViewer;

void Complain(const char* program, const char* message) {
    const char* parts[] = {program, ": ", message, "\n"};
    for (const char* part : parts) WriteText(ErrFd, part);
}

// Plain text in pieces of a few kilobytes to standard output.
struct PlainOutput {
    uint8_t Buffer[4096];
    size_t Length;

    void Flush() {
        WriteAll(OutFd, Buffer, Length);
        Length = 0;
    }
    static void Put(void* context, uint8_t byte) {
        PlainOutput& out = *static_cast<PlainOutput*>(context);
        if (out.Length == sizeof out.Buffer) out.Flush();
        out.Buffer[out.Length++] = byte;
    }
};

// Output that is no screen gets what `selfshow extract --plain` prints.
int WritePlain(const DocumentImage& doc, const CodePage& page) {
    PlainOutput out{};
    WritePlainUtf8(doc.Segment + doc.TextStart, doc.DocumentLength, page, PlainSink{&out, PlainOutput::Put});
    out.Flush();
    return 0;
}

}  // namespace

int ShowInTerminal(const DocumentImage& doc, const StoredSettings& settings, const TerminalOptions& options,
                   const char* program) {
    const TerminalTraits traits = TraitsFromEnvironment();
    if (!isatty(OutFd) || traits.PlainText) return WritePlain(doc, options.Page);
    if (!isatty(InFd)) {
        Complain(program, "standard input must be a terminal to read the keys from");
        return 2;
    }
    Pc.Begin(options, traits);
    InitViewer(TheViewer, Pc, doc, settings, options.Page.Number);
    if (setjmp(Pc.Finished) == 0) RunViewer(TheViewer);  // ends only through EndProgram
    return Pc.ExitCode;
}

}  // namespace selfshow::terminal
