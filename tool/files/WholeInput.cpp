#include "tool/files/WholeInput.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tool/common/Messages.h"
#include "tool/files/OutputFile.h"

namespace selfshow {

namespace {

// Why a file of this kind is no input; nullptr when it may be read.
const char* RefusedKind(const struct stat& info, int fd) {
    if (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) return nullptr;
    if (S_ISDIR(info.st_mode)) return "a directory, not a document";
    if (S_ISCHR(info.st_mode) && isatty(fd)) return nullptr;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "a device, not a document";
    return "not a regular file";
}

std::string TooLarge(const std::string& amount) {
    return amount + " bytes, not a document: one is at most " + std::to_string(LargestInput) +
           " bytes (four times the " + std::to_string(LargestText) + " bytes of text a document holds)";
}

// Up to limit bytes, or fewer at the end of the input; the buffer grows as
// the input comes, from expected bytes on.
bool ReadUpTo(int fd, size_t limit, size_t expected, std::vector<uint8_t>& bytes) {
    constexpr size_t FirstBuffer = 64 * 1024;
    bytes.resize(std::min(limit, std::max(expected, FirstBuffer)));
    size_t have = 0;
    while (have < limit) {
        if (have == bytes.size()) bytes.resize(std::min(limit, 2 * bytes.size()));
        const ssize_t n = read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    bytes.resize(have);
    return true;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    const std::string name = Printable(path);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = name + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    const char* refused = fstat(fd, &info) != 0 ? std::strerror(errno) : RefusedKind(info, fd);
    if (!refused && S_ISREG(info.st_mode) && info.st_size > off_t(LargestInput)) {
        error = name + ": " + TooLarge(std::to_string(info.st_size));
        close(fd);
        return false;
    }
    const size_t expected = S_ISREG(info.st_mode) ? static_cast<size_t>(info.st_size) + 1 : 0;
    const bool read = !refused && ReadUpTo(fd, LargestInput + 1, expected, bytes);
    const int readErrno = errno;
    close(fd);
    if (refused || !read) {
        error = name + ": " + (refused ? refused : std::strerror(readErrno));
        return false;
    }
    if (bytes.size() > LargestInput) {
        error = name + ": " + TooLarge("more than " + std::to_string(LargestInput));
        return false;
    }
    RememberInput(info.st_dev, info.st_ino);
    return true;
}

}  // namespace selfshow
