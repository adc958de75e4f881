// The viewer stub of a native self-displaying executable: finds the document
// appended to its own file, checks it, and shows it in the terminal in the
// code page the document records. Built against musl with no C++ runtime.
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backends/native/Payload.h"
#include "backends/native/Printable.h"
#include "backends/terminal/RunTerminal.h"

using namespace selfshow;
using namespace selfshow::native;
using namespace selfshow::terminal;

namespace {

uint8_t Segment[SegmentSize];

int Report(const char* program, const char* what, const char* why) {
    // The name it was started by may hold bytes a terminal acts on.
    char name[256 * PrintableExpansion];
    const size_t length = WritePrintable(reinterpret_cast<const uint8_t*>(program), strlen(program), name, sizeof name);
    const char* parts[] = {what, why, "\n"};
    if (write(2, name, length) < 0) return 1;
    for (const char* part : parts)
        if (write(2, part, strlen(part)) < 0) break;
    return 1;
}

int Damaged(const char* program, const char* why) { return Report(program, ": this file is damaged: ", why); }

bool ReadAt(int fd, uint8_t* into, size_t length, off_t at) {
    while (length) {
        const ssize_t n = pread(fd, into, length, at);
        if (n <= 0) return false;
        into += n;
        length -= size_t(n);
        at += n;
    }
    return true;
}

// The CRC-32 of the file's first length bytes (the stub), read in pieces through buffer.
bool StubChecksum(int fd, off_t length, uint8_t* buffer, size_t size, uint32_t& checksum) {
    checksum = 0;
    for (off_t at = 0; at < length;) {
        const size_t piece = length - at < off_t(size) ? size_t(length - at) : size;
        if (!ReadAt(fd, buffer, piece, at)) return false;
        checksum = Crc32(buffer, piece, checksum);
        at += off_t(piece);
    }
    return true;
}

}  // namespace

// A pure virtual function is never called here; the runtime's handler is not linked in.
extern "C" void __cxa_pure_virtual() { _exit(70); }

int main(int argc, char** argv) {
    const char* program = argv[0] ? argv[0] : "selfshow";
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    const off_t size = fd < 0 ? -1 : lseek(fd, 0, SEEK_END);
    struct stat own {};
    if (size < 0 || fstat(fd, &own) != 0) return Damaged(program, "cannot read its own file");
    uint8_t trailer[TrailerSize];
    if (size < off_t(TrailerSize) || !ReadAt(fd, trailer, TrailerSize, size - off_t(TrailerSize)))
        return Damaged(program, DescribePayloadFault(PayloadFault::NoTrailer));
    uint32_t length = 0, checksum = 0;
    PayloadFault fault = ReadTrailer(trailer, length, checksum);
    if (fault != PayloadFault::None) return Damaged(program, DescribePayloadFault(fault));
    const off_t stubLength = size - off_t(TrailerSize) - off_t(length);
    uint32_t stubChecksum = 0;
    // The segment serves as the buffer the stub is read through, before it holds an image.
    if (stubLength < 0 || !StubChecksum(fd, stubLength, Segment, sizeof Segment, stubChecksum))
        return Damaged(program, DescribePayloadFault(PayloadFault::CutShort));
    // As much memory as this payload takes, no more: a Large image is read where it lies.
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return Report(program, ": this file is not shown: ", "there is not enough memory for its document");
    uint8_t* const payloadBytes = static_cast<uint8_t*>(mapped);
    if (!ReadAt(fd, payloadBytes, length, stubLength))
        return Damaged(program, DescribePayloadFault(PayloadFault::CutShort));
    close(fd);
    DocumentImage doc{};
    StoredSettings settings{};
    TerminalOptions options{};
    uint16_t codePage = 0;
    fault = UnpackPayload(payloadBytes, length, checksum, Segment, doc, settings, codePage, stubChecksum);
    if (fault == PayloadFault::None) FindCodePage(codePage, options.Page);  // a known one: UnpackPayload checks it
    // Here the checksum covers the viewer too, so either may be what changed.
    if (fault == PayloadFault::BadChecksum)
        return Damaged(program, "its checksum does not match its bytes (the viewer's or the document's)");
    if (fault != PayloadFault::None) return Damaged(program, DescribePayloadFault(fault));
    const ImageCheck check = ValidateImage(doc);
    if (check.Fault != ImageFault::None) return Damaged(program, DescribeFault(check.Fault));
    // The reader chose to run this file: its commands run as the document says.
    options.KeepScreen = argc > 1 && strcmp(argv[1], "--keep-screen") == 0;
    options.ViewedKnown = true;
    options.Viewed = FileIdentity{own.st_dev, own.st_ino};
    return ShowInTerminal(doc, settings, options, program);
}
