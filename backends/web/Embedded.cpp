#include "backends/web/Embedded.h"

// The assembler reads the template in at build time; the build passes its
// folder to it as an include directory.
asm(R"(
    .pushsection .rodata
    .balign 16
selfshow_page_template_start:
    .incbin "page-template.html"
selfshow_page_template_end:
    .popsection
    .globl selfshow_page_template_start, selfshow_page_template_end
)");

extern "C" const uint8_t selfshow_page_template_start[], selfshow_page_template_end[];

namespace selfshow::web {

EmbeddedBytes PageTemplate() {
    return EmbeddedBytes{selfshow_page_template_start,
                         size_t(selfshow_page_template_end - selfshow_page_template_start)};
}

}  // namespace selfshow::web
