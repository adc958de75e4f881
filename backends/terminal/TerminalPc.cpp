// The terminal PC's life: taking the terminal, notes for the reader, the end.
#include "backends/terminal/TerminalPc.h"

#include <string.h>

#include "backends/terminal/Traits.h"
#include "backends/terminal/Tty.h"

namespace selfshow::terminal {

namespace {

void AppendTo(char* buffer, size_t size, const char* text) {
    const size_t used = strlen(buffer);
    if (used + 1 >= size) return;
    strncat(buffer, text, size - used - 1);
}

}  // namespace

void TerminalPc::Begin(const TerminalOptions& options, const TerminalTraits& traits) {
    Options = options;
    Traits = traits;
    Screen.Reset();
    Paint.Start(Traits.Colours, Traits.Utf8, options.Page, ByteSink{nullptr, WriteToTerminal});
    StartClock();
    BuildEnvironment();
    SaveTerminalMode();
    OpenWakePipe();
    InstallHandlers();
}

void TerminalPc::AddNote(const char* a, const char* b, const char* c) {
    const char* parts[] = {a, b, c};
    for (const char* part : parts) AppendTo(NoteText, sizeof NoteText, part);
    AppendTo(NoteText, sizeof NoteText, "\n");
}

void TerminalPc::TakeOver() {
    RawMode();
    MarkScreenTaken(!Options.KeepScreen);
    TakenOver = true;
    FitPainterToSize();
    Paint.Invalidate();  // the first paint clears the terminal
}

void TerminalPc::EndProgram(uint8_t exitCode) {
    // A screen that stays is brought up to date first: rows 0-23 stay, the shell goes on in row 24.
    if (TakenOver && Options.KeepScreen) Repaint();
    Leave(exitCode);
}

void TerminalPc::Leave(uint8_t status) {
    AbandonWholeFile(Written);
    if (TakenOver) {
        GiveBack();
        TakenOver = false;
    }
    if (NoteText[0]) WriteText(ErrFd, NoteText);
    if (SizeNote[0]) WriteText(ErrFd, SizeNote);
    ExitCode = status;
    longjmp(Finished, 1);
}

}  // namespace selfshow::terminal
