# Entry of the test helpers: DOS starts a memory-image program with every
# segment register naming its prefix and SP at the top of the segment.
        .code16
        .section .entry, "ax", @progbits
        .globl  HelperEntry
HelperEntry:
        movzwl  %sp, %esp               # the compiler addresses through all of ESP
        cld
        jmp     HelperMain
