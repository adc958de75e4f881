#include "backends/native/Embedded.h"

// The assembler reads the files in at build time; the build passes their
// folders to it as include directories. A stub that could not be built is
// an empty file.
asm(R"(
    .pushsection .rodata
    .balign 16
selfshow_native_stub_x86_64_start:
    .incbin "selfshow-stub-x86_64"
selfshow_native_stub_x86_64_end:
    .balign 16
selfshow_native_stub_aarch64_start:
    .incbin "selfshow-stub-aarch64"
selfshow_native_stub_aarch64_end:
    .balign 16
selfshow_sample_start:
    .incbin "guide.txt"
selfshow_sample_end:
    .popsection
    .globl selfshow_native_stub_x86_64_start, selfshow_native_stub_x86_64_end
    .globl selfshow_native_stub_aarch64_start, selfshow_native_stub_aarch64_end
    .globl selfshow_sample_start, selfshow_sample_end
)");

extern "C" const uint8_t selfshow_native_stub_x86_64_start[], selfshow_native_stub_x86_64_end[];
extern "C" const uint8_t selfshow_native_stub_aarch64_start[], selfshow_native_stub_aarch64_end[];
extern "C" const uint8_t selfshow_sample_start[], selfshow_sample_end[];

namespace selfshow::native {

EmbeddedBytes NativeStub(NativeCpu cpu) {
    if (cpu == NativeCpu::Aarch64)
        return EmbeddedBytes{selfshow_native_stub_aarch64_start,
                             size_t(selfshow_native_stub_aarch64_end - selfshow_native_stub_aarch64_start)};
    return EmbeddedBytes{selfshow_native_stub_x86_64_start,
                         size_t(selfshow_native_stub_x86_64_end - selfshow_native_stub_x86_64_start)};
}

EmbeddedBytes SampleDocument() {
    return EmbeddedBytes{selfshow_sample_start, size_t(selfshow_sample_end - selfshow_sample_start)};
}

}  // namespace selfshow::native
