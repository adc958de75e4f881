#include "backends/dos/ViewerLayout.h"

// The assembler reads the viewer image in at build time; the build passes
// its folder to it as an include directory. The size is the assembler's
// difference of the two ends, so it is known before any code runs.
asm(R"(
    .pushsection .rodata
    .balign 16
DosViewerImage:
    .incbin "VIEWER.BIN"
selfshow_dos_viewer_end:
    .balign 8
DosViewerImageSize:
    .dc.a selfshow_dos_viewer_end - DosViewerImage
    .balign 16
DosLargeViewerImage:
    .incbin "VIEWERL.BIN"
selfshow_dos_large_viewer_end:
    .balign 8
DosLargeViewerImageSize:
    .dc.a selfshow_dos_large_viewer_end - DosLargeViewerImage
    .popsection
    .globl DosViewerImage, DosViewerImageSize, DosLargeViewerImage, DosLargeViewerImageSize
)");

static_assert(sizeof(size_t) == sizeof(void*), "the assembler writes the size address-sized (.dc.a)");
