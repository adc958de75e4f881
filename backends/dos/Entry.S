# The first bytes of the image, at 100h: CS names our program segment
# prefix (the header's relative CS and SS are FFF0h). The entry gives every
# segment register that value and moves to the viewer's own stack inside the
# image, so nothing beyond the end of the line table is ever used, and clears
# the zero-initialised data.
        .code16
        .section .entry, "ax", @progbits
        .globl  EntryPoint
EntryPoint:
        jmp     Start                   # short jump over the layout record
        .ascii  "SsV1"                  # read by the builder (ImageLayout.h)
        .word   TextStart, ImageSettings, ImageFields, NoticeStart, NoticeSize
Start:
        movw    %cs, %ax
        movw    %ax, %ds
        movw    %ax, %es
        movw    %ax, %ss                # holds interrupts off for the next instruction
        movl    $StackTop, %esp         # all 32 bits: the compiler addresses through ESP
        cld
        movw    $ZeroStart, %di         # the zero-initialised data, over the notice
        movw    $ZeroSize, %cx
        xorw    %ax, %ax
        rep stosb
        jmp     DosStart
