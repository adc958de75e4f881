/*
 * Ends the program through DOS, tells which segment it runs in, and reads single bytes from other
 * segments.
 */
#include "backends/dos/Interrupts.h"

namespace selfshow::dos {

void EndProgram(uint8_t exitCode) {  // int 21h AH=4Ch
    asm volatile("int $0x21" : : "a"(Pair(0x4C, exitCode)) : "memory");
    __builtin_unreachable();
}

uint16_t OwnSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

uint8_t FarByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    // ES is restored because the other code relies on it equalling DS; the zero-extended offset
    // allows any general register as base, which 16-bit addressing would not.
    asm volatile("pushw %%es\n\t"
                 "movw %w1, %%es\n\t"
                 "movb %%es:(%k2), %0\n\t"
                 "popw %%es"
                 : "=q"(value)
                 : "r"(segment), "r"(uint32_t{offset})
                 : "memory");
    return value;
}

}  // namespace selfshow::dos
