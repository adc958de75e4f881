/* The DOS viewer's image: one segment, positions from 100h as DOS loads a
   program whose relative CS and SS name its program segment prefix. The
   order is the file's order; the text follows at TextStart, which the build
   reads back from the layout record and the symbol table. */
OUTPUT_FORMAT(binary)  /* the build links as ELF and copies the image out, see CMakeLists.txt */
ENTRY(EntryPoint)

NoticeRoom = 320;   /* at least this much for the notice lines, ending in 1Ah */
StackSize = 1022;   /* the viewer's own stack, inside the image */

SECTIONS
{
    . = 0x100;
    .entry : { KEEP(*(.entry)) }
    /* The notice is there for a listing of the file; the viewer never reads
       it, so once running it keeps its zero-initialised data there, which
       the entry code clears. The area is as large as the larger of the two. */
    .notice (NOLOAD) : {
        NoticeStart = .;
        ZeroStart = .;
        *(.bss .bss.*) *(COMMON)
        ZeroEnd = .;
        . = MAX(., NoticeStart + NoticeRoom);
    }
    ZeroSize = ZeroEnd - ZeroStart;
    NoticeSize = SIZEOF(.notice);
    /* The two messages for the DOS display-string service (int 21h AH=09h). */
    .messages : { *(.rodata.*ContinueMessage*) *(.rodata.*WrongModeMessage*) }
    .state : { *(.state) }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }
    .settings : { KEEP(*(.settings)) }
    /* DocumentLength, LineCount, LineTablePosition, right in front of the stack. */
    .fields : { KEEP(*(.fields)) }
    .stack : { StackBottom = .; . += StackSize; StackTop = .; }
    /* Saved stack position and EXEC parameter block. */
    .rundata : { *(.rundata) }
    TextStart = .;
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.ctors*) }
}

ASSERT(SIZEOF(.fields) == 6, "the document fields must be three words")
ASSERT(TextStart < 0xFF00, "the viewer leaves no room for a text")
