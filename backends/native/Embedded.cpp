#include "backends/native/Embedded.h"

// The assembler reads the files in at build time; the build passes their
// folders to it as include directories.
asm(R"(
    .pushsection .rodata
    .balign 16
selfshow_native_stub_start:
    .incbin "selfshow-stub"
selfshow_native_stub_end:
    .balign 16
selfshow_sample_start:
    .incbin "guide.txt"
selfshow_sample_end:
    .popsection
    .globl selfshow_native_stub_start, selfshow_native_stub_end, selfshow_sample_start, selfshow_sample_end
)");

extern "C" const uint8_t selfshow_native_stub_start[], selfshow_native_stub_end[];
extern "C" const uint8_t selfshow_sample_start[], selfshow_sample_end[];

namespace selfshow::terminal {

EmbeddedBytes NativeStub() {
    return EmbeddedBytes{selfshow_native_stub_start, size_t(selfshow_native_stub_end - selfshow_native_stub_start)};
}

EmbeddedBytes SampleDocument() {
    return EmbeddedBytes{selfshow_sample_start, size_t(selfshow_sample_end - selfshow_sample_start)};
}

}  // namespace selfshow::terminal
