/*
 * Joins the embedded viewer stub and the document's payload into one block of bytes, which is
 * returned or passed on to WriteFileWhole.
 */
#include "tool/NativeExecutable.h"

#include <cstring>
#include <vector>

#include "backends/native/Embedded.h"
#include "backends/native/Payload.h"
#include "tool/OutputFile.h"

namespace selfshow {

// The image and the stub are both checked before file is first assigned, so a failure leaves the
// caller's bytes as they were.
bool BuildNativeExecutable(const LoadedDocument& document, std::vector<uint8_t>& file, std::string& error) {
    const ImageCheck check = ValidateImage(document.Doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    const terminal::EmbeddedBytes stub = terminal::NativeStub();
    if (stub.Size == 0) {
        error = "this selfshow was built without the native viewer stub (install musl-tools and musl-dev, "
                "then build again)";
        return false;
    }
    // Sized once: the stub, then the payload behind it.
    file.assign(stub.Size + terminal::PayloadSize(document.Doc), 0);
    // With a stub of 1000 bytes, it fills offsets 0 to 999 and the payload starts at 1000.
    std::memcpy(file.data(), stub.Data, stub.Size);
    // The checksum covers the stub too: a damaged viewer is told like a damaged document.
    terminal::WritePayload(document.Doc, document.Settings, document.Page.Number, file.data() + stub.Size,
                           terminal::Crc32(stub.Data, stub.Size));
    return true;
}

bool WriteNativeExecutable(const LoadedDocument& document, const std::string& path, std::string& error) {
    std::vector<uint8_t> file;
    // The && keeps a failed build from reaching the disk: path is not touched and error still
    // holds the build's cause.
    return BuildNativeExecutable(document, file, error) &&
           WriteFileWhole(path, file.data(), file.size(), FileMode::Executable, error);
}

}  // namespace selfshow
