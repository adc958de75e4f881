#pragma once
// Files built into the selfshow tool: the native viewer stubs and the sample document.
#include <stddef.h>
#include <stdint.h>

namespace selfshow::native {

struct EmbeddedBytes {
    const uint8_t* Data;
    size_t Size;
};

// The processors a native executable is built for.
enum class NativeCpu : uint8_t { X86_64, Aarch64 };

// The stub for the processor; empty where this build could not make it.
EmbeddedBytes NativeStub(NativeCpu cpu);
EmbeddedBytes SampleDocument();

}  // namespace selfshow::native
