#include "backends/terminal/RunTerminal.h"

#include <string.h>
#include <unistd.h>

#include "viewer/Viewer.h"

namespace selfshow::terminal {

namespace {

// One viewer per process: both are large and live for the whole run.
TerminalPc Pc;
Viewer TheViewer;

void Complain(const char* program, const char* message) {
    const char* parts[] = {program, ": ", message, "\n"};
    for (const char* part : parts)
        if (write(2, part, strlen(part)) < 0) return;
}

}  // namespace

int ShowInTerminal(const DocumentImage& doc, const StoredSettings& settings, const TerminalOptions& options,
                   const char* program) {
    if (!isatty(0) || !isatty(1)) {
        Complain(program, "standard input and output must be a terminal");
        return 2;
    }
    Pc.Begin(options);
    InitViewer(TheViewer, Pc, doc, settings);
    if (setjmp(Pc.Finished) == 0) RunViewer(TheViewer);  // ends only through EndProgram
    return Pc.ExitCode;
}

}  // namespace selfshow::terminal
