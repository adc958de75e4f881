// The terminal device: raw and normal mode, giving it back on every way
// out, signals, and its size.
#include "backends/terminal/Tty.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace selfshow::terminal {

volatile sig_atomic_t ResizePending = 0;
int WakePipe[2] = {-1, -1};

namespace {

// Terminal state shared with the signal handlers.
struct termios SavedTermios;
volatile sig_atomic_t HaveSavedTermios = 0;
volatile sig_atomic_t ScreenTaken = 0;

volatile sig_atomic_t AlternateScreen = 0;
volatile sig_atomic_t TitleSaved = 0;
volatile sig_atomic_t InRawMode = 0;
volatile sig_atomic_t StopsOnRequest = 0;  // the shell gave us job control

// The alternate screen (xterm ctlseqs, private mode 1049): the cursor is
// saved and a screen of its own shown; leaving it brings back the screen and
// cursor as they were.
constexpr char EnterAlternate[] = "\x1b[?1049h";
// SGR 0 and no scrolling region (xterm ctlseqs DECSTBM), then the screen as
// it was, or (keeping ours) the cursor to the last row, column 1.
constexpr char LeaveAlternate[] = "\x1b[0m\x1b[r\x1b[?1049l";
constexpr char LeaveKept[] = "\x1b[0m\x1b[r\x1b[25H";
static_assert(ScreenRows == 25, "LeaveKept moves to the screen's last row");
constexpr char ClearSequence[] = "\x1b[0m\x1b[r\x1b[H\x1b[2J";  // ED 2 (ECMA-48 8.3.39)
// The window title pushed on the terminal's title stack and popped again
// (xterm ctlseqs, window operations 22 and 23, the title alone).
constexpr char PushTitle[] = "\x1b[22;2t";
constexpr char PopTitle[] = "\x1b[23;2t";
// A signal ends or stops us: kept, the last row is cleared (EL 0, behind
// LeaveKept) for the shell to continue on.
constexpr char EraseToLineEnd[] = "\x1b[K";

// Ignored while the viewer runs: a file past the size limit, or a pipe
// whose reader is gone, is a write that fails and is told to the reader, not
// the end of the viewer. As they were at start, for the programs we start.
constexpr int IgnoredSignals[] = {SIGXFSZ, SIGPIPE};
struct sigaction SavedIgnoredActions[sizeof IgnoredSignals / sizeof IgnoredSignals[0]];

// Whether a signal's default action ends the process; those get a handler
// that gives the terminal back first.
bool EndsByDefault(int signal) {
    constexpr int Others[] = {
        SIGKILL, SIGSTOP,                    // cannot be caught
        SIGCHLD, SIGCONT, SIGURG, SIGWINCH,  // ignored by default
        SIGTSTP, SIGTTIN, SIGTTOU,           // stop
        SIGXFSZ, SIGPIPE,                    // ignored while the viewer runs
    };
    for (int other : Others)
        if (signal == other) return false;
    return true;
}

void LeaveForSignal() {
    if (ScreenTaken && !AlternateScreen) {
        WriteAll(OutFd, LeaveKept, sizeof LeaveKept - 1);
        WriteAll(OutFd, EraseToLineEnd, sizeof EraseToLineEnd - 1);
    }
    GiveBack();
}

void OnEndingSignal(int signal) {
    LeaveForSignal();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void Wake() {
    if (WakePipe[1] >= 0) {
        const char byte = 'w';
        [[maybe_unused]] const ssize_t n = write(WakePipe[1], &byte, 1);
    }
}

// Back from a stop: the shell had the terminal in its own mode meanwhile.
// Our screen is taken back in every state; while a command runs, the
// command keeps the terminal's mode and goes on writing on our screen, and
// the viewer is raw again once it ends.
void Continued(bool wasRaw, bool wasTaken, bool wasAlternate) {
    if (wasTaken && !ScreenTaken) MarkScreenTaken(wasAlternate);
    if (!wasRaw) return;
    RawMode();
    ResizePending = 1;  // a repaint of everything, as after a resize
    Wake();
}

void OnContinue(int) {
    const int saved = errno;
    Continued(InRawMode, ScreenTaken, AlternateScreen);  // stopped by SIGSTOP, which has no handler
    errno = saved;
}

void InstallStopHandler();

// Ctrl-Z or SIGTSTP: the shell gets its terminal back, then we stop.
void OnStop(int) {
    const int saved = errno;
    const bool wasRaw = InRawMode, wasTaken = ScreenTaken, wasAlternate = AlternateScreen;
    LeaveForSignal();
    ::signal(SIGTSTP, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    InstallStopHandler();
    Continued(wasRaw, wasTaken, wasAlternate);
    errno = saved;
}

void Catch(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

void InstallStopHandler() { Catch(SIGTSTP, OnStop, SA_RESTART); }

void OnResize(int) {
    ResizePending = 1;
    const int saved = errno;
    Wake();
    errno = saved;
}

}  // namespace

void WriteAll(int fd, const void* data, size_t length) {
    const char* bytes = static_cast<const char*>(data);
    while (length) {
        const ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, strlen(text)); }

void WriteToTerminal(void*, const uint8_t* bytes, size_t length) { WriteAll(OutFd, bytes, length); }

void RawMode() {
    struct termios raw = SavedTermios;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag = (raw.c_cflag & ~(CSIZE | PARENB)) | CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(InFd, TCSADRAIN, &raw);
    InRawMode = 1;
}

void NormalMode() {
    if (HaveSavedTermios) tcsetattr(InFd, TCSADRAIN, &SavedTermios);
    InRawMode = 0;
}

// Gives the terminal back; safe in a signal handler.
void GiveBack() {
    if (ScreenTaken && AlternateScreen) WriteAll(OutFd, LeaveAlternate, sizeof LeaveAlternate - 1);
    else if (ScreenTaken) WriteAll(OutFd, LeaveKept, sizeof LeaveKept - 1);
    RestoreWindowTitle();
    NormalMode();
    ScreenTaken = 0;
}

void InstallHandlers() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (size_t i = 0; i < sizeof IgnoredSignals / sizeof IgnoredSignals[0]; ++i)
        sigaction(IgnoredSignals[i], &ignore, &SavedIgnoredActions[i]);
    // Every signal that would end us, the real-time ones included; one we
    // were started with ignored stays ignored.
    for (int s = 1; s < NSIG; ++s) {
        struct sigaction current {};
        if (!EndsByDefault(s) || sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        Catch(s, OnEndingSignal, SA_RESETHAND);
    }
    struct sigaction stop {};
    if (sigaction(SIGTSTP, nullptr, &stop) == 0 && stop.sa_handler == SIG_DFL) {
        StopsOnRequest = 1;
        InstallStopHandler();
    }
    Catch(SIGCONT, OnContinue, SA_RESTART);
    Catch(SIGWINCH, OnResize, SA_RESTART);
}

bool TerminalSize(unsigned& columns, unsigned& rows) {
    struct winsize size {};
    if (ioctl(OutFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool LargeEnough() {
    unsigned columns = 0, rows = 0;
    // A terminal that does not tell its size is taken to be large enough.
    return !TerminalSize(columns, rows) || HoldsTheScreen(columns, rows);
}

void SaveWindowTitle() {
    if (TitleSaved) return;
    WriteAll(OutFd, PushTitle, sizeof PushTitle - 1);
    TitleSaved = 1;
}

void RestoreWindowTitle() {
    if (!TitleSaved) return;
    WriteAll(OutFd, PopTitle, sizeof PopTitle - 1);
    TitleSaved = 0;
}

void ClearTerminal() { WriteAll(OutFd, ClearSequence, sizeof ClearSequence - 1); }

// What a child inherits from us goes back to what we were given.
void ChildSignals() {
    for (size_t i = 0; i < sizeof IgnoredSignals / sizeof IgnoredSignals[0]; ++i)
        sigaction(IgnoredSignals[i], &SavedIgnoredActions[i], nullptr);
}

bool StopForShell() {
    if (!StopsOnRequest) return false;
    raise(SIGTSTP);
    return true;
}

// The terminal went away: nothing more can be read or shown.
[[noreturn]] void HungUp() {
    GiveBack();
    _exit(0);
}

bool SaveTerminalMode() {
    if (tcgetattr(InFd, &SavedTermios) != 0) return false;
    HaveSavedTermios = 1;
    return true;
}

void MarkScreenTaken(bool alternate) {
    AlternateScreen = alternate;
    ScreenTaken = 1;
    if (alternate) WriteAll(OutFd, EnterAlternate, sizeof EnterAlternate - 1);
}

void OpenWakePipe() {
    if (WakePipe[0] >= 0) return;
    [[maybe_unused]] const int made = pipe2(WakePipe, O_NONBLOCK | O_CLOEXEC);
}

void DrainWakePipe() {
    char drain[64];
    while (read(WakePipe[0], drain, sizeof drain) > 0) {
    }
}

}  // namespace selfshow::terminal
