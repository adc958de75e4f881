#include "backends/windows/Embedded.h"

// The assembler reads the stubs in at build time; the build passes their
// folder to it as an include directory.
asm(R"(
    .pushsection .rodata
    .balign 16
selfshow_windows_x86_64_start:
    .incbin "viewer-x86_64.exe"
selfshow_windows_x86_64_end:
    .balign 16
selfshow_windows_i686_start:
    .incbin "viewer-i686.exe"
selfshow_windows_i686_end:
    .popsection
    .globl selfshow_windows_x86_64_start, selfshow_windows_x86_64_end
    .globl selfshow_windows_i686_start, selfshow_windows_i686_end
)");

extern "C" const uint8_t selfshow_windows_x86_64_start[], selfshow_windows_x86_64_end[];
extern "C" const uint8_t selfshow_windows_i686_start[], selfshow_windows_i686_end[];

namespace selfshow::windows {

EmbeddedBytes X86_64Stub() {
    return EmbeddedBytes{selfshow_windows_x86_64_start, size_t(selfshow_windows_x86_64_end - selfshow_windows_x86_64_start)};
}

EmbeddedBytes I686Stub() {
    return EmbeddedBytes{selfshow_windows_i686_start, size_t(selfshow_windows_i686_end - selfshow_windows_i686_start)};
}

}  // namespace selfshow::windows
