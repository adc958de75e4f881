#pragma once
// The terminal device: raw and normal mode, giving it back on every way out
// (the end, the ending signals, a hang-up), resizes, and its size.
#include <signal.h>
#include <stddef.h>
#include <stdint.h>

#include "backends/screen/DisplaySize.h"
#include "platform/Platform.h"

namespace selfshow::terminal {

constexpr int InFd = 0, OutFd = 1, ErrFd = 2;

// Set by SIGWINCH; the handler also writes a byte into the wake pipe, so
// that a wait in poll() ends.
extern volatile sig_atomic_t ResizePending;
extern int WakePipe[2];
void OpenWakePipe();
void DrainWakePipe();

void WriteAll(int fd, const void* data, size_t length);
void WriteText(int fd, const char* text);
// A ByteSink's writer: to standard output.
void WriteToTerminal(void*, const uint8_t* bytes, size_t length);

// Keeps the terminal's mode as it was, for every way out.
bool SaveTerminalMode();
void RawMode();
void NormalMode();
// From now on the terminal shows our screen: every way out gives it back.
// On the alternate screen, the terminal's own screen comes back as it was;
// otherwise ours stays, and the shell goes on below it.
void MarkScreenTaken(bool alternate);
// Gives the terminal back; safe in a signal handler.
void GiveBack();
void InstallHandlers();
// What a child inherits from us goes back to what we were given.
void ChildSignals();
// Ctrl-Z: stops as SIGTSTP does (the terminal given back first, raw mode and
// a full repaint on continuing); false when the shell gave no job control.
bool StopForShell();
// The terminal went away: nothing more can be read or shown.
[[noreturn]] void HungUp();

// The terminal's size; false where it does not tell.
bool TerminalSize(unsigned& columns, unsigned& rows);
// At least 80 x 24 (HoldsTheScreen), or of a size it does not tell.
bool LargeEnough();
// The window title saved (xterm's title stack) before the viewer sets it,
// and given back when it no longer does and on every way out; each once.
void SaveWindowTitle();
void RestoreWindowTitle();
void ClearTerminal();

}  // namespace selfshow::terminal
