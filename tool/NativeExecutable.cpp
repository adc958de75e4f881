#include "tool/NativeExecutable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/terminal/Embedded.h"
#include "platform/terminal/Payload.h"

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

mode_t ExecutableMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0777 & ~mask;
}

}  // namespace

bool WriteNativeExecutable(const LoadedDocument& document, const std::string& path, std::string& error) {
    const ImageCheck check = ValidateImage(document.Doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    const terminal::EmbeddedBytes stub = terminal::NativeStub();
    std::vector<uint8_t> bytes(stub.Data, stub.Data + stub.Size);
    const size_t stubSize = bytes.size();
    bytes.resize(stubSize + terminal::PayloadSize(document.Doc));
    terminal::WritePayload(document.Doc, document.Settings, bytes.data() + stubSize);

    // Written under a temporary name beside the target, then renamed over it:
    // the target is the whole executable or stays as it was.
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, bytes.data(), bytes.size()) && fchmod(fd, ExecutableMode()) == 0 &&
                         fsync(fd) == 0;
    const int writeErrno = errno;
    if (close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(written ? errno : writeErrno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace selfshow
