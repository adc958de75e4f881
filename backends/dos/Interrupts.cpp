#include "backends/dos/Interrupts.h"

namespace selfshow::dos {

void ResizeBlock(uint16_t paragraphs) {  // int 21h AH=4Ah; ES already names our block
    Registers r{Pair(0x4A, 0), paragraphs, 0, 0, false, false};
    Int21(r);
}

// Our stack position across int 21h AX=4B00h, which returns with every
// register lost, SS:SP included. Reached through CS, the one segment register
// that still names our segment when the call returns.
[[gnu::section(".rundata")]] uint16_t SavedStackSegment;
[[gnu::section(".rundata")]] uint32_t SavedStackPointer;

void LoadAndExecute(const uint8_t* path, const void* parameterBlock) {
    asm volatile("pushal\n\t"
                 "pushw %%ds\n\t"
                 "pushw %%es\n\t"
                 "movw %%ss, %%cs:%[ss]\n\t"
                 "movl %%esp, %%cs:%[sp]\n\t"
                 "movw $0x4B00, %%ax\n\t"
                 "int $0x21\n\t"
                 "movw %%cs:%[ss], %%ss\n\t"  // a load of SS holds interrupts off for the next instruction
                 "movl %%cs:%[sp], %%esp\n\t"
                 "popw %%es\n\t"
                 "popw %%ds\n\t"
                 "popal\n\t"
                 "cld"
                 :
                 : "d"(Offset(path)), "b"(Offset(parameterBlock)), [ss] "m"(SavedStackSegment),
                   [sp] "m"(SavedStackPointer)
                 : "memory", "cc");
}

void EndProgram(uint8_t exitCode) {  // int 21h AH=4Ch
    asm volatile("int $0x21" : : "a"(Pair(0x4C, exitCode)) : "memory");
    __builtin_unreachable();
}

void TerminateProgram() {  // int 20h
    asm volatile("int $0x20" : : : "memory");
    __builtin_unreachable();
}

uint16_t OwnSegment() {
    uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

uint8_t FarByte(uint16_t segment, uint16_t offset) {
    uint8_t value;
    asm volatile("pushw %%es\n\t"
                 "movw %w1, %%es\n\t"
                 "movb %%es:(%k2), %0\n\t"
                 "popw %%es"
                 : "=q"(value)
                 : "r"(segment), "r"(uint32_t{offset})
                 : "memory");
    return value;
}

uint16_t FarWord(uint16_t segment, uint16_t offset) {
    uint16_t value;
    asm volatile("pushw %%es\n\t"
                 "movw %w1, %%es\n\t"
                 "movw %%es:(%k2), %0\n\t"
                 "popw %%es"
                 : "=r"(value)
                 : "r"(segment), "r"(uint32_t{offset})
                 : "memory");
    return value;
}

void StoreFarWord(uint16_t segment, uint16_t offset, uint16_t word) {
    asm volatile("pushw %%es\n\t"
                 "movw %w0, %%es\n\t"
                 "movw %w2, %%es:(%k1)\n\t"
                 "popw %%es"
                 :
                 : "r"(segment), "r"(uint32_t{offset}), "r"(word)
                 : "memory");
}

}  // namespace selfshow::dos
