/*
 * Puts a command's result on disk in one step: the target is inspected, the bytes go to a
 * temporary file in the same folder, and a rename moves that file into the target's place. Files
 * registered as inputs sit in one list for the whole process, and a target found there is refused,
 * so an input has to be registered before the write. The target check can also run by itself ahead
 * of the work; the write repeats it.
 */
#include "tool/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tool/Messages.h"

namespace selfshow {

namespace {

struct FileIdentity {
    dev_t Device;
    ino_t Inode;
};

std::vector<FileIdentity>& Inputs() {
    static std::vector<FileIdentity> inputs;
    return inputs;
}

// Device and inode together identify a file, so an input reached by another path or a hard link is
// recognised too.
bool IsInput(const struct stat& info) {
    for (const FileIdentity& input : Inputs())
        if (input.Device == info.st_dev && input.Inode == info.st_ino) return true;
    return false;
}

bool WriteAll(int fd, const uint8_t* data, size_t length) {
    while (length) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

// What open() would give a new file under the current umask.
mode_t NewFilePermissions(FileMode mode) {
    // umask() tells the old mask only by setting a new one, so it is put back at once. With 022 a
    // plain file gets 0644 and an executable 0755.
    const mode_t mask = umask(0);
    umask(mask);
    return (mode == FileMode::Executable ? 0777 : 0666) & ~mask;
}

// An existing file's bits; an executable may be run by whoever may read it.
mode_t KeptPermissions(mode_t existing, FileMode mode) {
    mode_t bits = existing & 07777;
    // Each read bit moves two places down onto its execute bit: 0640 becomes 0750.
    if (mode == FileMode::Executable) bits |= (bits & 0444) >> 2;
    return bits;
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a named pipe";
    return "not a regular file";
}

// The target's state: absent, or a regular file that may be replaced.
bool InspectTarget(const std::string& path, bool& exists, struct stat& info, std::string& error) {
    const std::string name = Printable(path);
    // lstat looks at a link itself, so a link is refused below and not replaced by the rename.
    exists = lstat(path.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) {
        error = name + ": " + std::strerror(errno);
        return false;
    }
    if (exists && !S_ISREG(info.st_mode)) {
        error = name + ": is " + std::string(KindOf(info.st_mode)) + "; not writing over it";
        return false;
    }
    if (exists && IsInput(info)) {
        error = name + ": is an input of this command; not writing over it (name another output with -o)";
        return false;
    }
    return true;
}

// A short name in the target's folder, so that any valid target name works.
std::string TemporaryPattern(const std::string& path) {
    // Staying in the same folder keeps the rename within one file system, where it replaces the
    // target in one step.
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return folder + ".selfshow-XXXXXX";
}

}  // namespace

void RememberInput(dev_t device, ino_t inode) { Inputs().push_back(FileIdentity{device, inode}); }

bool CheckOutputTarget(const std::string& path, std::string& error) {
    bool exists = false;
    struct stat info {};
    return InspectTarget(path, exists, info, error);
}

bool WriteFileWhole(const std::string& path, const uint8_t* bytes, size_t size, FileMode mode, std::string& error) {
    bool exists = false;
    struct stat info {};
    if (!InspectTarget(path, exists, info, error)) return false;
    const mode_t permissions = exists ? KeptPermissions(info.st_mode, mode) : NewFilePermissions(mode);
    std::string temporary = TemporaryPattern(path);
    // mkstemp fills in the name in place and opens the file to its owner alone, hence the fchmod
    // below.
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = Printable(path) + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes, size) && fchmod(fd, permissions) == 0 && fsync(fd) == 0;
    // Kept because close() may change errno.
    const int writeErrno = errno;
    // close() is tested first so that the descriptor is released after a failed write too; the
    // rename is reached only when everything before it succeeded.
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Printable(path) + ": " + std::strerror(written ? errno : writeErrno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

std::string WithoutExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // Without a slash, slash + 1 wraps round to 0, so ".profile" and "a/.profile" both stay whole.
    // In "v1.2/doc" the dot belongs to the folder.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1) return path;
    return path.substr(0, dot);
}

}  // namespace selfshow
