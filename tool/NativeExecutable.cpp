#include "tool/NativeExecutable.h"

#include <cstring>
#include <vector>

#include "backends/native/Embedded.h"
#include "backends/native/Payload.h"
#include "tool/OutputFile.h"

namespace selfshow {

bool WriteNativeExecutable(const LoadedDocument& document, const std::string& path, std::string& error) {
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
    std::vector<uint8_t> bytes(stub.Size + terminal::PayloadSize(document.Doc));
    std::memcpy(bytes.data(), stub.Data, stub.Size);
    // The checksum covers the stub too: a damaged viewer is told like a damaged document.
    terminal::WritePayload(document.Doc, document.Settings, bytes.data() + stub.Size,
                           terminal::Crc32(stub.Data, stub.Size));

    return WriteFileWhole(path, bytes.data(), bytes.size(), FileMode::Executable, error);
}

}  // namespace selfshow
