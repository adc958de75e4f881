/* The test helpers: plain memory-image programs at 100h. */
OUTPUT_FORMAT(binary)  /* the build links as ELF and copies the image out, see CMakeLists.txt */
ENTRY(HelperEntry)

SECTIONS
{
    . = 0x100;
    .entry : { KEEP(*(.entry)) }
    .text : { *(.text .text.*) }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) *(.bss .bss.*) *(COMMON) }
    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) *(.init_array*) *(.ctors*) }
}
