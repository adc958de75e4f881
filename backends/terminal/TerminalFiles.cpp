// Files and the printer on the terminal: real files, written whole or not at
// all under the rules every output of the tool keeps (WholeFile.h), and
// LPT1, LPT2 and PRN through the print spooler.
#include "backends/terminal/TerminalPc.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "backends/terminal/Tty.h"
#include "platform/DeviceNames.h"

namespace selfshow::terminal {

namespace {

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

// A spooler that takes longer than this to finish with a document is taken
// to have failed: the viewer goes on rather than wait for it for good.
constexpr int SpoolerWaitMs = 5000, SpoolerStepMs = 20;

// Whether the child ended within waitMs; its wait status in status.
bool EndedWithin(pid_t pid, int waitMs, int& status) {
    for (int waited = 0; waited <= waitMs; waited += SpoolerStepMs) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return true;
        if (ended < 0 && errno != EINTR) return false;
        struct timespec step {0, SpoolerStepMs * 1000000L};
        nanosleep(&step, nullptr);
    }
    return false;
}

// The name a file gets here: the PC's name with each character from 80h up
// as its UTF-8, the way this system's file names are written (a name in the
// code page's own bytes would show as no name the reader typed); false when
// that is longer than a path may be.
bool HostName(const uint8_t* name, const CodePage& page, char (&host)[PATH_MAX]) {
    size_t length = 0;
    for (; *name; ++name) {
        char utf8[4] = {static_cast<char>(*name)};
        const size_t n = *name < 0x80 ? 1 : size_t(EncodeUtf8(page.Glyph(*name), utf8));
        if (length + n >= sizeof host) return false;
        memcpy(host + length, utf8, n);
        length += n;
    }
    host[length] = 0;
    return true;
}

}  // namespace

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
    // Both ends close when a program starts; the spooler's input is a copy made for it.
    if (slot == PrinterSlots || pipe2(ends, O_CLOEXEC) != 0) return false;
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
    Printers[slot] = PrinterJob{ends[1], pid};
    handle = static_cast<uint16_t>(ends[1]);
    return true;
}

// The file's own name, without its folders, so that the reason fits the row.
bool TerminalPc::RefuseFile(const char* path, const char* why, const char* more) {
    constexpr char Tail[] = "; nothing written";
    const char* slash = strrchr(path, '/');
    const char* name = slash && slash[1] ? slash + 1 : path;
    const char* parts[] = {name, ": ", why, more, Tail};
    Cell* row = &Screen.Cells[(ScreenRows - 1) * ScreenColumns];
    uint8_t column = 0;
    for (const char* part : parts)
        for (const char* c = part; *c && column < ScreenColumns; ++c) row[column++].Char = static_cast<uint8_t>(*c);
    while (column < ScreenColumns) row[column++].Char = Blank;
    Paint.Put("\a");
    return false;
}

// The text goes to a temporary file beside the target, renamed over it when
// CloseFile has all of it: the target is never left half written. What no
// write may replace (the file being viewed, a device or terminal, a
// directory, a named pipe, a symbolic link) is refused, and the status line
// says why.
bool TerminalPc::CreateFile(const uint8_t* name, uint16_t& handle) {
    const char* pcName = reinterpret_cast<const char*>(name);
    if (IsPrinterName(name)) return OpenPrinter(pcName, handle);
    if (!*pcName || Written.Fd >= 0) return false;
    // The status line names the file as the reader typed it, in the PC's characters.
    strncpy(WrittenName, pcName, sizeof WrittenName - 1);
    char path[PATH_MAX];
    if (!HostName(name, Options.Page, path)) return RefuseFile(WrittenName, strerror(ENAMETOOLONG));
    OutputTarget target{};
    const TargetFault fault = InspectOutputTarget(path, &Options.Viewed, Options.ViewedKnown ? 1 : 0, target);
    if (fault == TargetFault::BeingRead) return RefuseFile(WrittenName, "is the document being viewed");
    if (fault == TargetFault::CannotInspect) return RefuseFile(WrittenName, strerror(errno));
    if (fault != TargetFault::None) return RefuseFile(WrittenName, "is ", DescribeTargetKind(fault));
    if (!BeginWholeFile(path, target, FileMode::Plain, Written) || Written.Fd > 0xFFFF) {
        const int why = errno;
        AbandonWholeFile(Written);
        return RefuseFile(WrittenName, strerror(why));
    }
    handle = static_cast<uint16_t>(Written.Fd);
    return true;
}

// Nothing is written in place: CreateFile has made the file or said why not.
bool TerminalPc::OpenFile(const uint8_t*, uint16_t&) { return false; }

bool TerminalPc::WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    written = 0;
    if (handle <= ErrFd) return false;
    if (Written.Fd >= 0 && handle == Written.Fd) {
        if (!WriteToWholeFile(Written, data, count)) return false;
        written = count;
        return true;
    }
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
    if (Written.Fd >= 0 && handle == Written.Fd) {
        return FinishWholeFile(Written) || RefuseFile(WrittenName, strerror(errno));
    }
    const bool closed = close(handle) == 0;
    for (PrinterJob& job : Printers) {
        if (job.Fd != handle || !job.Pid) continue;
        int status = 0;
        if (!EndedWithin(job.Pid, SpoolerWaitMs, status)) {
            kill(job.Pid, SIGKILL);
            (void)EndedWithin(job.Pid, SpoolerWaitMs, status);
            job = PrinterJob{};
            AddNote("the print spooler did not finish within 5 seconds and was stopped; nothing was printed");
            return false;
        }
        job = PrinterJob{};
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            AddNote("the print spooler refused the document; nothing was printed", "", "");
            return false;
        }
    }
    return closed;
}

}  // namespace selfshow::terminal
