#include "backends/terminal/TerminalPc.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace selfshow::terminal {

namespace {

constexpr int InFd = 0, OutFd = 1, ErrFd = 2;
constexpr int EscapeWaitMs = 25;  // a sequence's bytes arrive together; a lone Esc stands alone this long
constexpr uint64_t TickNumerator = 1193182, TickDenominatorUs = 65536ull * 1000000;  // PIT 1.193182 MHz / 65536
constexpr uint16_t ColourSegment = 0xB800, MonochromeSegment = 0xB000;
constexpr uint8_t ColourMode80 = 3, MonochromeMode = 7, ColourMode40 = 1;
constexpr Window WholeScreen{0, 0, ScreenRows - 1, ScreenColumns - 1};

// Terminal state shared with the signal handlers.
struct termios SavedTermios;
volatile sig_atomic_t HaveSavedTermios = 0;
volatile sig_atomic_t ScreenTaken = 0;
volatile sig_atomic_t ResizePending = 0;
int WakePipe[2] = {-1, -1};

// SGR 0, no scrolling region (xterm ctlseqs DECSTBM), cursor to row 25, column 1.
constexpr char LeaveSequence[] = "\x1b[0m\x1b[r\x1b[25H";
constexpr char ClearSequence[] = "\x1b[0m\x1b[r\x1b[H\x1b[2J";  // ED 2 (ECMA-48 8.3.39)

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
}

void NormalMode() {
    if (HaveSavedTermios) tcsetattr(InFd, TCSADRAIN, &SavedTermios);
}

// Gives the terminal back; safe in a signal handler.
void GiveBack() {
    if (ScreenTaken) WriteAll(OutFd, LeaveSequence, sizeof LeaveSequence - 1);
    NormalMode();
    ScreenTaken = 0;
}

void OnEndingSignal(int signal) {
    if (ScreenTaken) WriteText(OutFd, "\x1b[0m\x1b[r\x1b[25H\x1b[K");  // the shell continues on the last row
    NormalMode();
    ScreenTaken = 0;
    ::signal(signal, SIG_DFL);
    raise(signal);
}

void OnResize(int) {
    ResizePending = 1;
    const int saved = errno;
    if (WakePipe[1] >= 0) {
        const char byte = 'w';
        [[maybe_unused]] const ssize_t n = write(WakePipe[1], &byte, 1);
    }
    errno = saved;
}

constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP};

// SIGXFSZ as it was at start, for the programs we start.
struct sigaction SavedFileSizeAction;

void InstallHandlers() {
    // A file past the size limit is a write that fails, told to the reader, not the end of the viewer.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &SavedFileSizeAction);
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int s : EndingSignals) sigaction(s, &action, nullptr);
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &resize, nullptr);
}

bool TerminalSize(unsigned& columns, unsigned& rows) {
    struct winsize size {};
    if (ioctl(OutFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool ExactlyEightyWide() {
    unsigned columns = 0, rows = 0;
    return TerminalSize(columns, rows) && columns == ScreenColumns;
}

bool LargeEnough() {
    unsigned columns = 0, rows = 0;
    // A terminal that does not tell its size is taken to be large enough.
    return !TerminalSize(columns, rows) || (columns >= ScreenColumns && rows >= ScreenRows);
}

uint64_t MonotonicMicroseconds() {
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000000 + uint64_t(now.tv_nsec) / 1000;
}

bool Contains(const char* text, const char* part) {
    if (!text) return false;
    const size_t length = strlen(part);
    for (; *text; ++text) {
        size_t i = 0;
        while (i < length && text[i] && (text[i] | 0x20) == (part[i] | 0x20)) ++i;
        if (i == length) return true;
    }
    return false;
}

bool StartsWith(const char* text, const char* prefix) {
    return text && strncmp(text, prefix, strlen(prefix)) == 0;
}

const char* LocaleName() {
    constexpr const char* Names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    for (const char* name : Names) {
        const char* value = getenv(name);
        if (value && *value) return value;
    }
    return "";
}

bool SameLetters(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20)) return false;
    return *a == 0 && (*b == 0 || (*b == ':' && b[1] == 0));
}

// DOS printer devices, in any case, with or without the colon.
bool IsPrinterName(const char* name) {
    constexpr const char* Devices[] = {"lpt1", "lpt2", "prn"};
    for (const char* device : Devices)
        if (SameLetters(device, name)) return true;
    return false;
}

// The full path of a program found on PATH, into path; false if none.
bool FindOnPath(const char* program, char (&path)[512]) {
    const char* search = getenv("PATH");
    if (!search || !*search) search = "/usr/bin:/bin";
    while (*search) {
        const char* end = strchr(search, ':');
        const size_t length = end ? size_t(end - search) : strlen(search);
        if (length && length + strlen(program) + 2 < sizeof path) {
            memcpy(path, search, length);
            path[length] = '/';
            strcpy(path + length + 1, program);
            if (access(path, X_OK) == 0) return true;
        }
        search += length + (end ? 1 : 0);
    }
    return false;
}

void AppendTo(char* buffer, size_t size, const char* text) {
    const size_t used = strlen(buffer);
    if (used + 1 >= size) return;
    strncat(buffer, text, size - used - 1);
}

void ClearTerminal() { WriteAll(OutFd, ClearSequence, sizeof ClearSequence - 1); }

// What a child inherits from us goes back to what we were given.
void ChildSignals() {
    sigaction(SIGXFSZ, &SavedFileSizeAction, nullptr);
}

// The terminal went away: nothing more can be read or shown.
[[noreturn]] void HungUp() {
    GiveBack();
    _exit(0);
}

}  // namespace

TerminalTraits TraitsFromEnvironment() {
    const char* term = getenv("TERM");
    const char* colourTerm = getenv("COLORTERM");
    TerminalTraits traits{ColourMode::Ansi16, Contains(LocaleName(), "utf-8") || Contains(LocaleName(), "utf8"),
                          FlavourForTerm(term)};
    if (!term || !*term || strcmp(term, "dumb") == 0 || StartsWith(term, "vt") || getenv("NO_COLOR"))
        traits.Colours = ColourMode::Monochrome;
    else if (Contains(colourTerm, "truecolor") || Contains(colourTerm, "24bit"))
        traits.Colours = ColourMode::TrueColour;
    else if (Contains(term, "256color") || Contains(colourTerm, "256"))
        traits.Colours = ColourMode::Palette256;
    return traits;
}

void TerminalPc::Begin(const TerminalOptions& options) {
    Options = options;
    Traits = TraitsFromEnvironment();
    Screen.Reset();
    Paint.Start(Traits.Colours, Traits.Utf8, ByteSink{nullptr, WriteToTerminal});
    StartMicroseconds = MonotonicMicroseconds();
    BuildEnvironment();
    if (tcgetattr(InFd, &SavedTermios) == 0) HaveSavedTermios = 1;
    if (WakePipe[0] < 0 && pipe(WakePipe) == 0) {
        for (int fd : WakePipe) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        for (int fd : WakePipe) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    InstallHandlers();
}

void TerminalPc::BuildEnvironment() {
    // COMSPEC comes first, so a command finds its interpreter within the first bytes.
    auto add = [&](const char* a, const char* b) {
        const size_t length = strlen(a) + strlen(b);
        if (EnvironmentLength + length + 2 > EnvironmentSize) return;
        memcpy(Environment + EnvironmentLength, a, strlen(a));
        memcpy(Environment + EnvironmentLength + strlen(a), b, strlen(b));
        EnvironmentLength += length;
        Environment[EnvironmentLength++] = 0;
    };
    const char* comspec = getenv("COMSPEC");
    add("COMSPEC=", comspec && *comspec ? comspec : "/bin/sh");
    for (char** entry = environ; entry && *entry; ++entry)
        if (!StartsWith(*entry, "COMSPEC=")) add(*entry, "");
    Environment[EnvironmentLength] = 0;
}

void TerminalPc::AddNote(const char* a, const char* b, const char* c) {
    const char* parts[] = {a, b, c};
    for (const char* part : parts) AppendTo(NoteText, sizeof NoteText, part);
    AppendTo(NoteText, sizeof NoteText, "\n");
}

void TerminalPc::TakeOver() {
    RawMode();
    ScreenTaken = 1;
    TakenOver = true;
    Paint.SetExactWidth(ExactlyEightyWide());
    Paint.Invalidate();  // the first paint clears the terminal
}

// --- screen ---

uint8_t TerminalPc::GetVideoMode() {
    if (!TakenOver) {
        if (!LargeEnough()) return ColourMode40;  // the viewer refuses it, as a PC in a 40-column mode
        TakeOver();
    }
    return Traits.Colours == ColourMode::Monochrome ? MonochromeMode : ColourMode80;
}

// A video request after a child's output: the cells own the terminal again.
void TerminalPc::ScreenChanged() {
    if (!Passthrough) return;
    Passthrough = false;
    ClearTerminal();
    Paint.Invalidate();
}

void TerminalPc::NoteScroll(bool scrolled) {
    if (scrolled && !Passthrough) Paint.Scroll(WholeScreen, 1, Screen.Cells[ScreenCells - 1].Attr);
}

void TerminalPc::SetCursor(uint8_t row, uint8_t column) { Screen.SetCursor(row, column); }

CursorPosition TerminalPc::ReadCursor() { return Screen.Cursor(); }

void TerminalPc::WriteCharAttr(uint8_t ch, uint8_t attr, uint16_t count) {
    ScreenChanged();
    Screen.WriteCharAttr(ch, attr, count);
}

void TerminalPc::Teletype(uint8_t ch) {
    ScreenChanged();
    if (ch == '\a') Paint.Put("\a");
    NoteScroll(Screen.Teletype(ch));
}

void TerminalPc::ScrollUp(uint8_t lines, Window window, uint8_t fill) {
    ScreenChanged();
    Screen.MoveRows(window, lines, fill);
    if (lines) Paint.Scroll(window, lines, fill);
}

void TerminalPc::ScrollDown(uint8_t lines, Window window, uint8_t fill) {
    ScreenChanged();
    Screen.MoveRows(window, -int{lines}, fill);
    if (lines) Paint.Scroll(window, -int{lines}, fill);
}

void TerminalPc::DisplayString(const uint8_t* text) {
    const uint8_t* end = text;
    while (*end != '$') ++end;
    if (!TakenOver || Passthrough) {
        // Not our screen (yet): the text goes out as it is, with stand-ins beyond ASCII.
        char out[256];
        size_t length = 0;
        for (const uint8_t* p = text; p < end; ++p) {
            out[length++] = static_cast<char>(*p < 0x80 ? *p : AsciiStandIn(*p));
            if (length == sizeof out || p + 1 == end) {
                Paint.Flush();
                WriteAll(OutFd, out, length);
                length = 0;
            }
        }
    }
    if (!TakenOver) return;
    for (const uint8_t* p = text; p < end; ++p) {
        if (*p == '\a' && !Passthrough) Paint.Put("\a");
        NoteScroll(Screen.Teletype(*p));
    }
}

void TerminalPc::WaitWhileTooSmall() {
    if (!ResizePending) return;
    ResizePending = 0;
    while (!LargeEnough()) {
        if (!TooSmall) {
            TooSmall = true;
            ClearTerminal();
            WriteText(OutFd, "Make this terminal at least 80 x 25 to go on.");  // fits any width over 44
        }
        // Keys wait in the terminal meanwhile; only a hang-up of the terminal counts.
        struct pollfd fds[2] = {{WakePipe[0], POLLIN, 0}, {InFd, 0, 0}};
        poll(fds, 2, -1);
        if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) HungUp();
        char drain[64];
        while (read(WakePipe[0], drain, sizeof drain) > 0) {
        }
        ResizePending = 0;
    }
    // Any resize may have moved or wiped the terminal's contents.
    TooSmall = false;
    Paint.SetExactWidth(ExactlyEightyWide());
    ClearTerminal();
    Paint.Invalidate();
}

// The viewer waits: bring the terminal up to date in one write.
void TerminalPc::Repaint() {
    if (!TakenOver) return;
    WaitWhileTooSmall();
    if (Passthrough) Paint.Flush();
    else Paint.Paint(Screen);
}

// --- keyboard and clock ---

bool TerminalPc::FillInput(int timeoutMs, bool readKeys) {
    struct pollfd fds[2] = {{InFd, POLLIN, 0}, {WakePipe[0], POLLIN, 0}};
    const int n = poll(readKeys ? fds : fds + 1, readKeys ? 2 : 1, timeoutMs);
    if (n <= 0) return false;
    if (fds[1].revents & POLLIN) {
        char drain[64];
        while (read(WakePipe[0], drain, sizeof drain) > 0) {
        }
    }
    if (!readKeys || !(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) return false;
    const ssize_t got = read(InFd, Input + InputLength, sizeof Input - InputLength);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) HungUp();
    if (got > 0) InputLength += size_t(got);
    return got > 0;
}

bool TerminalPc::DecodeWaiting(Key& key) {
    while (InputLength) {
        Decoded d = DecodeKey(Input, InputLength, false, Traits.Flavour, Traits.Utf8);
        if (d.Status == DecodeStatus::NeedMore) {
            if (InputLength < sizeof Input && FillInput(EscapeWaitMs, true)) continue;
            d = DecodeKey(Input, InputLength, true, Traits.Flavour, Traits.Utf8);
        }
        memmove(Input, Input + d.Used, InputLength - d.Used);
        InputLength -= d.Used;
        if (d.Status == DecodeStatus::Key) {
            key = d.Pressed;
            return true;
        }
    }
    return false;
}

Key TerminalPc::ReadKeyboard() {
    if (HavePeeked) {
        HavePeeked = false;
        return Peeked;
    }
    for (;;) {
        Repaint();
        Key key{};
        if (DecodeWaiting(key)) return key;
        FillInput(-1, true);
    }
}

bool TerminalPc::TestKeyboard(Key& waiting) {
    Repaint();
    if (!HavePeeked) {
        FillInput(0, true);
        if (!DecodeWaiting(Peeked)) {
            // Nothing yet: sleep until a key comes or the clock ticks, so polling loops do not spin.
            WaitForTick(TickNow(), true);
            if (!DecodeWaiting(Peeked)) return false;
        }
        HavePeeked = true;
    }
    waiting = Peeked;
    return true;
}

uint32_t TerminalPc::TickNow() const {
    return static_cast<uint32_t>((MonotonicMicroseconds() - StartMicroseconds) * TickNumerator / TickDenominatorUs);
}

void TerminalPc::WaitForTick(uint32_t now, bool readKeys) {
    const uint64_t nextUs = ((uint64_t(now) + 1) * TickDenominatorUs + TickNumerator - 1) / TickNumerator;
    const uint64_t elapsedUs = MonotonicMicroseconds() - StartMicroseconds;
    if (nextUs <= elapsedUs) return;
    FillInput(static_cast<int>((nextUs - elapsedUs + 999) / 1000), readKeys);
}

uint32_t TerminalPc::ReadTickCount() {
    Repaint();
    uint32_t now = TickNow();
    if (now == LastTick) {  // read again and again while waiting for the next tick: sleep until it comes
        WaitForTick(now, false);
        now = TickNow();
    }
    LastTick = now;
    return now;
}

// --- files and the printer ---

bool TerminalPc::OpenPrinter(const char* name, uint16_t& handle) {
    char path[512];
    const char* spooler = "lp";
    if (!FindOnPath(spooler, path)) {
        spooler = "lpr";
        if (!FindOnPath(spooler, path)) {
            AddNote(name, ": no print spooler (neither lp nor lpr is installed); nothing was printed", "");
            Paint.Put("\a");
            return false;
        }
    }
    size_t slot = 0;
    while (slot < PrinterSlots && Printers[slot].Pid) ++slot;
    int ends[2];
    if (slot == PrinterSlots || pipe(ends) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        ChildSignals();
        dup2(ends[0], InFd);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, OutFd);  // the spooler's messages would land on the viewer's screen
        dup2(null, ErrFd);
        close(ends[0]);
        close(ends[1]);
        execl(path, spooler, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[0]);
    if (pid < 0) {
        close(ends[1]);
        return false;
    }
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    Printers[slot] = PrinterJob{ends[1], pid};
    handle = static_cast<uint16_t>(ends[1]);
    return true;
}

bool TerminalPc::CreateFile(const uint8_t* name, uint16_t& handle) {
    const char* path = reinterpret_cast<const char*>(name);
    if (IsPrinterName(path)) return OpenPrinter(path, handle);
    if (!*path) return false;
    const int fd = open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || fd > 0xFFFF) return false;
    handle = static_cast<uint16_t>(fd);
    return true;
}

bool TerminalPc::OpenFile(const uint8_t* name, uint16_t& handle) {
    const char* path = reinterpret_cast<const char*>(name);
    if (IsPrinterName(path)) return false;  // create has tried the spooler already
    if (!*path) return false;
    const int fd = open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0 || fd > 0xFFFF) return false;
    handle = static_cast<uint16_t>(fd);
    return true;
}

bool TerminalPc::WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    written = 0;
    if (handle <= ErrFd) return false;
    if (count == 0) {  // as on DOS: a write of nothing cuts the file here
        const off_t here = lseek(handle, 0, SEEK_CUR);
        return here < 0 || ftruncate(handle, here) == 0;  // a pipe has no length to cut
    }
    while (written < count) {
        const ssize_t n = write(handle, data + written, count - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written = static_cast<uint16_t>(written + n);
    }
    return true;
}

bool TerminalPc::CloseFile(uint16_t handle) {
    if (handle <= ErrFd) return false;
    const bool closed = close(handle) == 0;
    for (PrinterJob& job : Printers) {
        if (job.Fd != handle || !job.Pid) continue;
        int status = 0;
        while (waitpid(job.Pid, &status, 0) < 0 && errno == EINTR) {
        }
        job = PrinterJob{};
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            AddNote("the print spooler refused the document; nothing was printed", "", "");
            return false;
        }
    }
    return closed;
}

// --- running a command ---

bool TerminalPc::AskToRun(const uint8_t* command, uint8_t length) {
    for (size_t i = 0; i < AnswerCount; ++i)
        if (Answers[i].Length == length && memcmp(Answers[i].Text, command, length) == 0) return Answers[i].Allowed;
    Paint.Put("\x1b[0m\x1b[H\x1b[2JThis document wants to run a command:\r\n\r\n    ");
    Paint.Put(command, length);
    Paint.Put("\r\n\r\nRun it? (y/N) ");
    Paint.Flush();
    Paint.Invalidate();
    HavePeeked = false;
    Key key{};
    while (!DecodeWaiting(key)) FillInput(-1, true);
    const bool allowed = key.Char == 'y' || key.Char == 'Y';
    Paint.Put(allowed ? "yes\r\n\r\n" : "no\r\n");
    Paint.Flush();
    CommandAnswer& answer = Answers[AnswerCount < RememberedCommands ? AnswerCount++ : RememberedCommands - 1];
    answer.Length = length;
    memcpy(answer.Text, command, length);
    answer.Allowed = allowed;
    return allowed;
}

void TerminalPc::RunShell(const uint8_t* command, uint8_t length) {
    char text[CommandSize + 1];
    memcpy(text, command, length);
    text[length] = 0;
    NormalMode();
    struct sigaction ignore {}, savedInt {}, savedQuit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt);  // Ctrl-C while the child runs is the child's
    sigaction(SIGQUIT, &ignore, &savedQuit);
    const pid_t pid = fork();
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        ChildSignals();
        execl("/bin/sh", "sh", "-c", text, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    sigaction(SIGINT, &savedInt, nullptr);
    sigaction(SIGQUIT, &savedQuit, nullptr);
    RawMode();
}

void TerminalPc::LoadAndExecute(const uint8_t*, const ExecParameterBlock& block) {
    // The tail is "/C command": the command goes to the POSIX shell, whatever COMSPEC names.
    const uint8_t* tail = block.CommandTail + 1;
    uint8_t length = block.CommandTail[0];
    while (length && *tail == ' ') ++tail, --length;
    if (length >= 2 && tail[0] == '/' && (tail[1] | 0x20) == 'c') tail += 2, length = static_cast<uint8_t>(length - 2);
    if (length && *tail == ' ') ++tail, --length;
    if (length > CommandSize) length = CommandSize;

    Repaint();  // the cleared screen, with the cursor where the command's output begins
    Paint.Put("\x1b[r");  // the child gets the whole terminal to scroll
    Paint.Flush();
    Passthrough = true;
    Paint.Invalidate();
    if (Options.AskBeforeCommands && !AskToRun(tail, length)) return;
    RunShell(tail, length);
}

// --- the end ---

void TerminalPc::EndProgram(uint8_t exitCode) {
    if (TakenOver) {
        Repaint();
        GiveBack();  // rows 0-23 stay; the shell goes on in row 24
        TakenOver = false;
    }
    if (NoteText[0]) WriteText(ErrFd, NoteText);
    ExitCode = exitCode;
    longjmp(Finished, 1);
}

uint8_t TerminalPc::EnvironmentByte(uint16_t offset) { return offset < EnvironmentLength ? Environment[offset] : 0; }

uint8_t TerminalPc::ReadPort(uint16_t) {
    CrtPhase ^= 1;  // the display alternates between drawing and retrace
    return CrtPhase;
}

void TerminalPc::StoreVideoWord(uint16_t segment, uint16_t offset, uint16_t word) {
    const uint16_t shown = Traits.Colours == ColourMode::Monochrome ? MonochromeSegment : ColourSegment;
    if (segment != shown) return;  // memory no display shows
    ScreenChanged();
    Screen.StoreWord(offset, word);
}

}  // namespace selfshow::terminal
