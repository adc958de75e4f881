"""Which instructions an 8086 (and 8088) has, judged from capstone's decoding.

Capstone decodes every later x86 extension in its 16-bit mode, so the
instruction boundaries of a program stay right whatever it holds. An
instruction is the 8086's when its mnemonic is one the 8086 has, in a form
the 8086 has (the 80186 added immediate forms to push, imul and the shifts),
naming only the 8086's registers, with none of the 80386's prefixes and no
two-byte opcode (0Fh: on the 8086 that byte is pop cs, which no program of
ours uses).
"""
import capstone
from capstone import x86_const as cx

MNEMONICS = frozenset("""
    aaa aad aam aas adc add and call cbw clc cld cli cmc cmp cmpsb cmpsw cwd daa das dec div hlt idiv imul
    in inc int int3 into iret ja jae jb jbe jcxz je jg jge jl jle jmp jne jno jnp jns jo jp js lahf lcall lds
    lea les ljmp lodsb lodsw loop loope loopne mov movsb movsw mul neg nop not or out pop popf push pushf rcl
    rcr ret retf rol ror sahf sal sar sbb scasb scasw shl shr stc std sti stosb stosw sub test wait xchg xlatb
    xor""".split())
PREFIXES = frozenset("rep repe repne repz repnz lock".split())
REGISTERS = frozenset("""
    al ah ax bl bh bx cl ch cx dl dh dx si di bp sp cs ds es ss ip""".split())
# Opcodes whose count or immediate form came with the 80186.
IMMEDIATE_SHIFTS = (0xC0, 0xC1)
LATER_PREFIXES = {0x64: "FS prefix", 0x65: "GS prefix", 0x66: "operand-size prefix", 0x67: "address-size prefix"}


def Disassembler():
    """A capstone decoder for 16-bit code, with operand details."""
    md = capstone.Cs(capstone.CS_ARCH_X86, capstone.CS_MODE_16)
    md.detail = True
    return md


def OpcodeByte(insn):
    """The first byte behind the prefixes."""
    prefixes = {0x26, 0x2E, 0x36, 0x3E, 0xF0, 0xF2, 0xF3, *LATER_PREFIXES}
    for b in insn.bytes:
        if b not in prefixes:
            return b
    return None


def Non8086Reason(insn):
    """Why an 8086 lacks this decoded instruction, or None when it has it."""
    for b in insn.prefix:
        if b in LATER_PREFIXES:
            return LATER_PREFIXES[b] + " (80386)"
    if OpcodeByte(insn) == 0x0F:
        return "two-byte opcode 0Fh (80286 and later)"
    words = insn.mnemonic.split()
    if any(w not in PREFIXES for w in words[:-1]):
        return "prefix %s" % insn.mnemonic
    mnemonic = words[-1]
    if mnemonic not in MNEMONICS:
        return "%s is no 8086 instruction" % mnemonic
    for op in insn.operands:
        names = []
        if op.type == cx.X86_OP_REG:
            names = [insn.reg_name(op.reg)]
        elif op.type == cx.X86_OP_MEM:
            names = [insn.reg_name(r) for r in (op.mem.segment, op.mem.base, op.mem.index) if r]
            if op.mem.index and op.mem.scale != 1:
                return "scaled index (80386)"
        for name in names:
            if name not in REGISTERS:
                return "register %s (80386)" % name
    if mnemonic == "push" and any(op.type == cx.X86_OP_IMM for op in insn.operands):
        return "push of an immediate (80186)"
    if mnemonic == "imul" and len(insn.operands) > 1:
        return "imul with %d operands (80186)" % len(insn.operands)
    if OpcodeByte(insn) in IMMEDIATE_SHIFTS:
        return "%s by an immediate count (80186)" % mnemonic
    return None
