#include "tool/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace selfshow {

namespace {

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
mode_t PermissionsFor(FileMode mode) {
    const mode_t mask = umask(0);
    umask(mask);
    return (mode == FileMode::Executable ? 0777 : 0666) & ~mask;
}

}  // namespace

bool WriteFileWhole(const std::string& path, const uint8_t* bytes, size_t size, FileMode mode, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes, size) && fchmod(fd, PermissionsFor(mode)) == 0 && fsync(fd) == 0;
    const int writeErrno = errno;
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(written ? errno : writeErrno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace selfshow
