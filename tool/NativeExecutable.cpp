#include "tool/NativeExecutable.h"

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
    std::vector<uint8_t> bytes(stub.Data, stub.Data + stub.Size);
    const size_t stubSize = bytes.size();
    bytes.resize(stubSize + terminal::PayloadSize(document.Doc));
    terminal::WritePayload(document.Doc, document.Settings, bytes.data() + stubSize);

    return WriteFileWhole(path, bytes.data(), bytes.size(), FileMode::Executable, error);
}

}  // namespace selfshow
