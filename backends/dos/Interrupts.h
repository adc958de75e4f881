#pragma once
// Real-mode services of the PC BIOS and DOS, one typed function per
// interrupt function, over one register-passing dispatcher inlined into each.
// Everything runs in the one segment that begins with our program segment
// prefix: CS = DS = ES = SS, so a near pointer is an offset in it.
#include "platform/Platform.h"

namespace selfshow::dos {

// The registers an interrupt takes and gives back, and the flags it returns.
struct Registers {
    uint16_t Ax, Bx, Cx, Dx;
    bool Carry;  // CF: DOS reports failure this way
    bool Zero;   // ZF: int 16h AH=01h reports "no key" this way
};

// Loads the registers, raises the interrupt, stores them back. Inlined into
// each service, it loads only what that service sets and keeps only what it
// reads. EBP is kept across the call because some video BIOSes lose it.
template <uint8_t Number>
[[gnu::always_inline]] inline void Raise(Registers& r) {
    uint16_t ax = r.Ax, bx = r.Bx, cx = r.Cx, dx = r.Dx;
    bool carry, zero;
    asm volatile("pushl %%ebp\n\t"
                 "int %[number]\n\t"
                 "popl %%ebp"
                 : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx), "=@ccc"(carry), "=@ccz"(zero)
                 : [number] "i"(Number)
                 : "si", "di", "memory");
    r = Registers{ax, bx, cx, dx, carry, zero};
}
[[gnu::always_inline]] inline void Int10(Registers& r) { Raise<0x10>(r); }  // video BIOS
[[gnu::always_inline]] inline void Int16(Registers& r) { Raise<0x16>(r); }  // keyboard BIOS
[[gnu::always_inline]] inline void Int21(Registers& r) { Raise<0x21>(r); }  // DOS

constexpr uint16_t Pair(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }
constexpr uint8_t High(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
constexpr uint8_t Low(uint16_t word) { return static_cast<uint8_t>(word); }
inline uint16_t Offset(const void* pointer) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

constexpr uint8_t Page0 = 0;

// --- int 10h, video BIOS (page 0 only) ---
inline uint8_t GetVideoMode() {  // AH=0Fh: AL = mode
    Registers r{Pair(0x0F, 0), 0, 0, 0, false, false};
    Int10(r);
    return Low(r.Ax);
}
inline CursorPosition ReadCursorPosition() {  // AH=03h: DH row, DL column
    Registers r{Pair(0x03, 0), Pair(Page0, 0), 0, 0, false, false};
    Int10(r);
    return CursorPosition{High(r.Dx), Low(r.Dx)};
}

// --- int 16h, keyboard BIOS ---
inline Key ReadKey() {  // AH=00h: waits; AH scan code, AL character
    Registers r{Pair(0x00, 0), 0, 0, 0, false, false};
    Int16(r);
    return Key{High(r.Ax), Low(r.Ax)};
}
inline bool TestKey(Key& waiting) {  // AH=01h: ZF set when no key waits; the key stays
    Registers r{Pair(0x01, 0), 0, 0, 0, false, false};
    Int16(r);
    waiting = Key{High(r.Ax), Low(r.Ax)};
    return !r.Zero;
}
inline bool StoreKey(Key key) {  // AH=05h, CH scan, CL character: AL = 0 stored, 1 buffer full
    Registers r{Pair(0x05, 0), 0, Pair(key.Scan, key.Char), 0, false, false};
    Int16(r);
    return Low(r.Ax) == 0;
}

// --- int 21h, DOS ---
inline bool CreateFile(const uint8_t* name, uint16_t& handle) {  // AH=3Ch, CX attributes 0: AX handle
    Registers r{Pair(0x3C, 0), 0, 0, Offset(name), false, false};
    Int21(r);
    handle = r.Ax;
    return !r.Carry;
}
inline bool WriteFile(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {  // AH=40h
    Registers r{Pair(0x40, 0), handle, count, Offset(data), false, false};
    Int21(r);
    written = r.Carry ? 0 : r.Ax;
    return !r.Carry;
}
inline bool CloseFile(uint16_t handle) {  // AH=3Eh, BX handle
    Registers r{Pair(0x3E, 0), handle, 0, 0, false, false};
    Int21(r);
    return !r.Carry;
}
[[noreturn]] void EndProgram(uint8_t exitCode);  // AH=4Ch, AL exit code

// --- memory outside our segment ---
uint16_t OwnSegment();  // the segment of our program segment prefix
uint8_t FarByte(uint16_t segment, uint16_t offset);

// The program segment prefix, at offset 0 of our segment.
constexpr uint16_t CommandTail = 0x80;  // PSP 80h: length byte, text, CR

}  // namespace selfshow::dos
