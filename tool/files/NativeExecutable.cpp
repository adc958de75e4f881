#include "tool/files/NativeExecutable.h"

#include <cstring>
#include <vector>

#include "backends/native/Payload.h"
#include "tool/files/OutputFile.h"

namespace selfshow {

namespace {

struct CpuNames {
    NativeCpu Cpu;
    const char* Name;   // as users name it, and the tool says it
    const char* Alias;  // the other spelling in use (the GNU name, Debian's)
    const char* Packages;  // what a build of selfshow needs to carry its stub
};

constexpr CpuNames Cpus[] = {
    {NativeCpu::X86_64, "x86-64", "x86_64", "musl-dev for amd64 and a g++ for x86-64 Linux"},
    {NativeCpu::Aarch64, "aarch64", "arm64", "musl-dev:arm64 and g++-aarch64-linux-gnu"},
};

const CpuNames& NamesOf(NativeCpu cpu) { return cpu == NativeCpu::Aarch64 ? Cpus[1] : Cpus[0]; }

}  // namespace

NativeCpu HostNativeCpu() {
#if defined(__aarch64__)
    return NativeCpu::Aarch64;
#else
    return NativeCpu::X86_64;
#endif
}

const char* NativeCpuName(NativeCpu cpu) { return NamesOf(cpu).Name; }

bool ParseNativeCpu(const std::string& value, NativeCpu& cpu, std::string& error) {
    for (const CpuNames& names : Cpus)
        if (value == names.Name || value == names.Alias) {
            cpu = names.Cpu;
            return true;
        }
    error = "--native-cpu must be x86-64 or aarch64, not '" + value + "'";
    return false;
}

bool BuildNativeExecutable(const LoadedDocument& document, NativeCpu cpu, std::vector<uint8_t>& file,
                           std::string& error) {
    const ImageCheck check = ValidateImage(document.Doc);
    if (check.Fault != ImageFault::None) {
        error = DescribeImageCheck(check);
        return false;
    }
    const native::EmbeddedBytes stub = native::NativeStub(cpu);
    if (stub.Size == 0) {
        error = std::string("this selfshow was built without the ") + NativeCpuName(cpu) +
                " native viewer stub (install " + NamesOf(cpu).Packages + ", then build again)";
        return false;
    }
    // Sized once: the stub, then the payload behind it.
    file.assign(stub.Size + native::PayloadSize(document.Doc, document.Settings), 0);
    std::memcpy(file.data(), stub.Data, stub.Size);
    // The checksum covers the stub too: a damaged viewer is told like a damaged document.
    native::WritePayload(document.Doc, document.Settings, document.Page.Number, file.data() + stub.Size,
                           native::Crc32(stub.Data, stub.Size));
    return true;
}

bool WriteNativeExecutable(const LoadedDocument& document, NativeCpu cpu, const std::string& path,
                           std::string& error) {
    std::vector<uint8_t> file;
    return BuildNativeExecutable(document, cpu, file, error) &&
           WriteFileWhole(path, file.data(), file.size(), FileMode::Executable, error);
}

}  // namespace selfshow
