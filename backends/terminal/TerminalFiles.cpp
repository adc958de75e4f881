// Files and the printer on the terminal: real files, and LPT1, LPT2 and PRN
// through the print spooler.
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

// A FIFO is opened for writing only when something reads it; opened
// otherwise, what is written into it would be thrown away unseen.
int OpenForWriting(const char* path, int flags) {
    struct stat info {};
    if (stat(path, &info) != 0 || !S_ISFIFO(info.st_mode)) return open(path, flags | O_CLOEXEC, 0666);
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // ENXIO without a reader
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A file as a DOS handle: the viewer keeps handles in 16 bits.
bool OpenAsHandle(const char* path, int flags, uint16_t& handle) {
    if (!*path) return false;
    const int fd = OpenForWriting(path, flags);
    if (fd < 0 || fd > 0xFFFF) return false;
    handle = static_cast<uint16_t>(fd);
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

bool TerminalPc::CreateFile(const uint8_t* name, uint16_t& handle) {
    const char* path = reinterpret_cast<const char*>(name);
    if (IsPrinterName(name)) return OpenPrinter(path, handle);
    return OpenAsHandle(path, O_RDWR | O_CREAT | O_TRUNC, handle);
}

bool TerminalPc::OpenFile(const uint8_t* name, uint16_t& handle) {
    if (IsPrinterName(name)) return false;  // create has tried the spooler already
    return OpenAsHandle(reinterpret_cast<const char*>(name), O_RDWR, handle);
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
