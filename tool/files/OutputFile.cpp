/*
 * Writes output to standard output or to a named file and words the failures. The inputs'
 * identities sit in one list for the whole process, which each target check consults, so an input
 * must be remembered before the check that is to protect it. A whole-file write checks the target,
 * then begins, fills and finishes the file, and abandons it if a step fails.
 */
#include "tool/files/OutputFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tool/common/Messages.h"

namespace selfshow {

namespace {

std::vector<terminal::FileIdentity>& Inputs() {
    static std::vector<terminal::FileIdentity> inputs;
    return inputs;
}

// The target's state: absent, or a regular file that may be replaced.
bool InspectTarget(const std::string& path, terminal::OutputTarget& target, std::string& error) {
    const std::string name = Printable(path);
    const terminal::TargetFault fault =
        terminal::InspectOutputTarget(path.c_str(), Inputs().data(), Inputs().size(), target);
    switch (fault) {
    case terminal::TargetFault::None: return true;
    case terminal::TargetFault::CannotInspect: error = name + ": " + std::strerror(errno); return false;
    case terminal::TargetFault::BeingRead:
        error = name + ": is an input of this command; not writing over it (name another output with -o)";
        return false;
    default: error = name + ": is " + terminal::DescribeTargetKind(fault) + "; not writing over it"; return false;
    }
}

}  // namespace

FileSizeLimitTold::FileSizeLimitTold() {
    struct sigaction ignore {};
    // The action belongs to the whole process, so nested objects must end in reverse order for the
    // first action to come back.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &Saved);
}

FileSizeLimitTold::~FileSizeLimitTold() { sigaction(SIGXFSZ, &Saved, nullptr); }

std::string DescribeWriteError(int error) {
    if (error == EFBIG) return std::string(std::strerror(error)) + ": past the file size limit (ulimit -f); nothing written";
    return std::strerror(error);
}

bool WriteStandardOutput(const void* bytes, size_t size, std::string& error) {
    const FileSizeLimitTold told;
    // Cleared so that a failure that sets no errno is told as EIO, not as an older error.
    errno = 0;
    const bool written = std::fwrite(bytes, 1, size, stdout) == size;
    // Buffered bytes may fail only at the flush, so both results count.
    if (std::fflush(stdout) == 0 && written) return true;
    const int cause = errno;
    error = "standard output: " + std::string(std::strerror(cause ? cause : EIO));
    if (cause == EFBIG) error += ": past the file size limit (ulimit -f); the output is cut short";
    return false;
}

void RememberInput(dev_t device, ino_t inode) { Inputs().push_back(terminal::FileIdentity{device, inode}); }

bool CheckOutputTarget(const std::string& path, std::string& error) {
    terminal::OutputTarget target{};
    return InspectTarget(path, target, error);
}

bool WriteFileWhole(const std::string& path, const uint8_t* bytes, size_t size, FileMode mode, std::string& error) {
    terminal::OutputTarget target{};
    if (!InspectTarget(path, target, error)) return false;
    const FileSizeLimitTold told;
    terminal::WholeFile file;
    if (!terminal::BeginWholeFile(path.c_str(), target, mode, file) || !terminal::WriteToWholeFile(file, bytes, size) ||
        !terminal::FinishWholeFile(file)) {
        // Worded before the abandoning, whose own calls could change errno.
        error = Printable(path) + ": " + DescribeWriteError(errno);
        terminal::AbandonWholeFile(file);
        return false;
    }
    return true;
}

std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // Without a slash, slash + 1 wraps to 0, so a leading dot is kept either way: ".profile" and
    // "a/.profile" stay whole, as does "a.d/notes", while "a/b.tar.gz" gives "a/b.tar".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return path;
    return path.substr(0, dot);
}

}  // namespace selfshow
