/*
 * Replaces a file in one step, with a WholeFile carrying the state from call to call.
 * InspectOutputTarget fills the OutputTarget from which BeginWholeFile picks the permissions;
 * WriteToWholeFile then appends until FinishWholeFile or AbandonWholeFile ends the work. The first
 * write error stays in the WholeFile, so later writes do nothing and finishing reports that error.
 */
#include "backends/terminal/WholeFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selfshow::terminal {

namespace {

constexpr char TemporaryName[] = ".selfshow-XXXXXX";

// What open() would give a new file under the current umask.
mode_t NewFilePermissions(FileMode mode) {
    // umask() tells the mask only by replacing it, so the second call puts it back.
    const mode_t mask = umask(0);
    umask(mask);
    // Under a umask of 022, a plain file gets 0644 and an executable 0755.
    return (mode == FileMode::Executable ? 0777 : 0666) & ~mask;
}

// An existing file's permission bits; an executable may be run by whoever
// may read it. Never its set-user-ID, set-group-ID or sticky bit: the new file
// belongs to whoever writes it, so a set-user-ID program replaced by root
// would run as root for anyone.
mode_t KeptPermissions(mode_t existing, FileMode mode) {
    mode_t bits = existing & 0777;
    // Each read bit moved down two places is the same class's execute bit: 0640 becomes 0750.
    if (mode == FileMode::Executable) bits |= (bits & 0444) >> 2;
    return bits;
}

TargetFault KindFault(mode_t mode) {
    if (S_ISLNK(mode)) return TargetFault::SymbolicLink;
    if (S_ISDIR(mode)) return TargetFault::Directory;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return TargetFault::Device;
    if (S_ISFIFO(mode)) return TargetFault::NamedPipe;
    return S_ISREG(mode) ? TargetFault::None : TargetFault::NotRegular;
}

// A short name in the target's folder, so that any valid target name works.
bool TemporaryPattern(const char* path, char (&out)[PATH_MAX]) {
    const char* slash = strrchr(path, '/');
    // Counts the slash: "out/a.bin" gives 4, hence "out/.selfshow-XXXXXX"; without a slash the
    // name lies in the current folder.
    const size_t folder = slash ? size_t(slash - path) + 1 : 0;
    if (folder + sizeof TemporaryName > sizeof out) {
        errno = ENAMETOOLONG;
        return false;
    }
    memcpy(out, path, folder);
    memcpy(out + folder, TemporaryName, sizeof TemporaryName);
    return true;
}

}  // namespace

const char* DescribeTargetKind(TargetFault fault) {
    switch (fault) {
    case TargetFault::SymbolicLink: return "a symbolic link";
    case TargetFault::Directory: return "a directory";
    case TargetFault::Device: return "a device";
    case TargetFault::NamedPipe: return "a named pipe";
    case TargetFault::NotRegular: return "not a regular file";
    case TargetFault::None:
    case TargetFault::CannotInspect:
    case TargetFault::BeingRead: break;
    }
    return nullptr;
}

TargetFault InspectOutputTarget(const char* path, const FileIdentity* reading, size_t readingCount,
                                OutputTarget& target) {
    struct stat info {};
    target = OutputTarget{};
    // lstat, unlike stat, does not follow a symbolic link, so KindFault sees the link itself.
    if (lstat(path, &info) != 0) return errno == ENOENT ? TargetFault::None : TargetFault::CannotInspect;
    target.Exists = true;
    target.Mode = info.st_mode;
    const TargetFault kind = KindFault(info.st_mode);
    if (kind != TargetFault::None) return kind;
    // Device and inode also match when an input is reached by another path or a hard link.
    for (size_t i = 0; i < readingCount; ++i)
        if (reading[i].Device == info.st_dev && reading[i].Inode == info.st_ino) return TargetFault::BeingRead;
    return TargetFault::None;
}

bool BeginWholeFile(const char* path, const OutputTarget& target, FileMode mode, WholeFile& file) {
    file = WholeFile{};
    const size_t length = strlen(path);
    if (length >= sizeof file.Target) {
        errno = ENAMETOOLONG;
        return false;
    }
    memcpy(file.Target, path, length + 1);
    if (!TemporaryPattern(path, file.Temporary)) return false;
    file.Permissions = target.Exists ? KeptPermissions(target.Mode, mode) : NewFilePermissions(mode);
    file.Fd = mkostemp(file.Temporary, O_CLOEXEC);
    return file.Fd >= 0;
}

bool WriteToWholeFile(WholeFile& file, const uint8_t* bytes, size_t length) {
    while (length && !file.Failed) {
        // write() may take only part of the bytes; the loop goes on with the rest.
        const ssize_t n = write(file.Fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            file.Failed = true;
            // A return of 0 sets no errno, so ENOSPC is recorded for it.
            file.Error = n == 0 ? ENOSPC : errno;
            errno = file.Error;
            break;
        }
        bytes += n;
        length -= size_t(n);
    }
    return !file.Failed;
}

bool FinishWholeFile(WholeFile& file) {
    // fchmod ignores the umask, which is why NewFilePermissions has already applied it.
    bool done = !file.Failed && fchmod(file.Fd, file.Permissions) == 0 && fsync(file.Fd) == 0;
    // Kept before close() and unlink() can overwrite errno.
    int why = file.Failed ? file.Error : errno;
    if (close(file.Fd) != 0 && done) {
        done = false;
        why = errno;
    }
    file.Fd = -1;
    // Both names are in one folder, so rename() replaces the target atomically.
    if (done && rename(file.Temporary, file.Target) != 0) {
        done = false;
        why = errno;
    }
    if (!done) {
        unlink(file.Temporary);
        errno = why;
    }
    // With Fd at -1 and no name left, a later AbandonWholeFile does nothing.
    file.Temporary[0] = 0;
    return done;
}

void AbandonWholeFile(WholeFile& file) {
    if (file.Fd >= 0) close(file.Fd);
    file.Fd = -1;
    if (file.Temporary[0]) unlink(file.Temporary);
    file.Temporary[0] = 0;
}

}  // namespace selfshow::terminal
