#!/usr/bin/env python3
"""The execution trace of a DOS program on an emulated 8086 PC: every
instruction it executes must be one the 8086 has (isa8086.py), and the run
stops at the first that is not, as a real 8086 would go wrong there.

usage: trace-8086.py FILE --keys "SS:CC ..." [--model JSON] [--waiting] [--limit N] [--memory KB] [--show]
                     [--adapter vga|cga|mda] [--blinking EVENTS]
                     [--codepage N] [--pc-codepage N|none] [--dos-version M.NN]

The PC (unicorn's x86 in 16-bit mode) has a colour text screen in mode 3 and
a minimal BIOS and DOS: the video services of int 10h the viewer uses, the
keyboard of int 16h fed from --keys (scan:char pairs in hex), a tick clock
(int 1Ah) that moves on with every reading, the CRT status port, and of DOS
(int 21h) its version (5.00 unless told), its active code page (the
document's unless told; none makes the call fail, and a DOS before 3.30 has
no such call: the run stops there), character and string output, memory blocks
below --memory KB (640 unless told), files kept in memory (the program's own
among them, named behind the environment as C:\DOC.EXE), a command that
runs and returns at once, and the program's end. The run ends at the
program's end, when it waits for a key none is left of (idle), at a
non-8086 instruction, or after --limit instructions. --model names the
JSON of `selfshow simulate` for the same file and keys: the screen left
must equal its rows, attrs and cursor. Exit status 0 only when the program
ended by itself on 8086 code alone, with the model's screen where asked;
with --waiting, only when it is left waiting for a key once the keys are
used up, and the screen is compared then: the status row, which the
program's end blanks, is on it. --show prints the rows of the screen left.

What bit 7 of an attribute does follows the adapter (--adapter, vga unless
told): a VGA's BIOS switches it by int 10h AX=1003h and keeps its copy of
the mode-control register (the byte at 0040:0065) along; a CGA's or MDA's
BIOS has no such function, and the program writes the mode-control
register (3D8h, or 3B8h for the MDA, whose mode is 7) itself. The trace
prints what it went through: "off" and "on" as it changed, "run:on" or
"run:off" as a command started, "end:on" or "end:off" at the program's end,
and whether the BIOS's copy told the truth throughout. --blinking names
those events, and the run passes only when they were exactly these.
"""
import argparse
import json
import sys

import unicorn
from unicorn import x86_const as ux

import isa8086

PSP_SEGMENT = 0x1000
ENVIRONMENT_SEGMENT = 0x0F00
PROGRAM_NAME = b"C:\\DOC.EXE"

VIDEO = {"vga": 0xB8000, "cga": 0xB8000, "mda": 0xB0000}
MODE = {"vga": 3, "cga": 3, "mda": 7}
MODE_CONTROL = {"vga": None, "cga": 0x3D8, "mda": 0x3B8}
STATUS_PORTS = (0x3DA, 0x3BA)
CRT_MODE_SETTING = 0x465  # the BIOS's copy of the mode-control register
MODE_SET_AT_START = 0x29  # 80 columns, video on, bit 7 blinking: what the BIOS sets for modes 3 and 7
BLINK_BIT = 0x20
ROWS, COLUMNS = 25, 80
CARRY, ZERO = 0x0001, 0x0040


class Screen:
    """Text memory of the adapter's mode and the BIOS cursor."""

    def __init__(self, uc, video):
        self.uc, self.video, self.row, self.column = uc, video, 0, 0
        uc.mem_write(video, b" \x07" * (ROWS * COLUMNS))

    def cell(self, row, column):
        return bytes(self.uc.mem_read(self.video + 2 * (row * COLUMNS + column), 2))

    def put(self, row, column, ch, attr):
        self.uc.mem_write(self.video + 2 * (row * COLUMNS + column), bytes([ch, attr]))

    def write(self, ch, attr, count):
        """int 10h 09h: count cells from the cursor, which stays."""
        at = self.row * COLUMNS + self.column
        for n in range(at, min(at + count, ROWS * COLUMNS)):
            self.put(n // COLUMNS, n % COLUMNS, ch, attr)

    def scroll(self, top, left, bottom, right, lines, fill, up):
        """int 10h 06h (up) and 07h (down); 0 lines or more than the window clears it."""
        bottom, right = min(bottom, ROWS - 1), min(right, COLUMNS - 1)
        if top > bottom or left > right:
            return
        height = bottom - top + 1
        if lines == 0 or lines > height:
            lines = height
        rows = {r: [self.cell(r, c) for c in range(left, right + 1)] for r in range(top, bottom + 1)}
        for r in range(top, bottom + 1):
            source = r + lines if up else r - lines
            for i, c in enumerate(range(left, right + 1)):
                ch, attr = rows[source][i] if top <= source <= bottom else (32, fill)
                self.put(r, c, ch, attr)

    def teletype(self, ch):
        """int 10h 0Eh, and DOS output: the cell keeps its attribute."""
        if ch == 0x0D:
            self.column = 0
        elif ch == 0x0A:
            self.row += 1
        elif ch == 0x08:
            self.column = max(self.column - 1, 0)
        elif ch != 0x07:
            self.put(self.row, self.column, ch, self.cell(self.row, self.column)[1])
            self.column += 1
            if self.column == COLUMNS:
                self.column, self.row = 0, self.row + 1
        if self.row == ROWS:
            self.row = ROWS - 1
            self.scroll(0, 0, ROWS - 1, COLUMNS - 1, 1, self.cell(ROWS - 1, 0)[1], True)

    def model_form(self, codepage=437):
        """The screen as `selfshow simulate` gives it: rows in the document's code page, attributes in hex."""
        rows, attrs = [], []
        for r in range(ROWS):
            cells = [self.cell(r, c) for c in range(COLUMNS)]
            rows.append("".join(Glyph(ch, codepage) for ch, _ in cells))
            attrs.append("".join("%02X" % attr for _, attr in cells))
        return {"rows": rows, "attrs": attrs, "cursor": [self.row, self.column]}


LOW_GLYPHS = (" \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
              "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")


def Glyph(ch, codepage=437):
    """A byte as the PC shows it in the code page: its own glyphs below 20h and at 7Fh, blank where unassigned."""
    if ch < 0x20:
        return LOW_GLYPHS[ch]
    if ch == 0x7F:
        return "\u2302"
    try:
        return bytes([ch]).decode("cp%d" % codepage)
    except UnicodeDecodeError:
        return " "


class Pc:
    """The emulated PC with its BIOS and DOS, running one program."""

    def __init__(self, path, keys, limit, memory=640, adapter="vga", pc_codepage=437, dos_version=(5, 0)):
        self.uc = unicorn.Uc(unicorn.UC_ARCH_X86, unicorn.UC_MODE_16)
        self.uc.mem_map(0, 0x100000)
        self.adapter = adapter
        self.screen = Screen(self.uc, VIDEO[adapter])
        self.uc.mem_write(CRT_MODE_SETTING, bytes([MODE_SET_AT_START]))
        self.blinking, self.events, self.copy_true = True, [], True
        self.keys, self.limit = list(keys), limit
        self.ticks, self.retrace, self.executed = 0, 0, 0
        self.end, self.exit_code, self.fault = None, None, None
        self.files, self.handles = {}, {}
        self.memory_top = memory * 64  # the first paragraph behind conventional memory
        self.pc_codepage, self.dos_version = pc_codepage, dos_version
        self.program_end = self.memory_top  # DOS gives a program all it has
        self.blocks = []  # (segment, paragraphs) taken with function 48h
        self.judged = {}
        self.md = isa8086.Disassembler()
        self.load(open(path, "rb").read())
        self.uc.hook_add(unicorn.UC_HOOK_CODE, self.on_instruction)
        self.uc.hook_add(unicorn.UC_HOOK_INTR, self.on_interrupt)
        self.uc.hook_add(unicorn.UC_HOOK_INSN, self.on_port_in, None, 1, 0, ux.UC_X86_INS_IN)
        self.uc.hook_add(unicorn.UC_HOOK_INSN, self.on_port_out, None, 1, 0, ux.UC_X86_INS_OUT)

    def load(self, data):
        """As DOS loads a program: the prefix, the image, the registers."""
        psp = bytearray(0x100)
        psp[0:2] = b"\xcd\x20"
        psp[2:4] = (0xA000).to_bytes(2, "little")
        psp[0x2C:0x2E] = ENVIRONMENT_SEGMENT.to_bytes(2, "little")
        psp[0x81] = 0x0D
        self.uc.mem_write(PSP_SEGMENT * 16, bytes(psp))
        self.uc.mem_write(ENVIRONMENT_SEGMENT * 16, b"COMSPEC=C:\\COMMAND.COM\0\0\x01\0" + PROGRAM_NAME + b"\0")
        self.files[PROGRAM_NAME] = bytearray(data)
        if data[:2] == b"MZ":
            word = lambda at: int.from_bytes(data[at:at + 2], "little")
            size = word(4) * 512 - (512 - word(2) if word(2) else 0)
            base = PSP_SEGMENT + 0x10
            self.uc.mem_write(base * 16, data[word(8) * 16:size])
            cs, ip = (base + word(0x16)) & 0xFFFF, word(0x14)
            ss, sp = (base + word(0x0E)) & 0xFFFF, word(0x10)
        else:
            self.uc.mem_write(PSP_SEGMENT * 16 + 0x100, data)
            cs, ip, ss, sp = PSP_SEGMENT, 0x100, PSP_SEGMENT, 0xFFFE
        for reg, value in ((ux.UC_X86_REG_CS, cs), (ux.UC_X86_REG_IP, ip), (ux.UC_X86_REG_SS, ss),
                           (ux.UC_X86_REG_SP, sp), (ux.UC_X86_REG_DS, PSP_SEGMENT), (ux.UC_X86_REG_ES, PSP_SEGMENT)):
            self.uc.reg_write(reg, value)
        self.start = cs * 16 + ip

    def run(self):
        try:
            self.uc.emu_start(self.start, 0x100000)
        except unicorn.UcError as e:
            self.stop("error: %s at %04X:%04X" % (e, self.reg("CS"), self.reg("IP")))
        return self.end or "stopped"

    def stop(self, why):
        if self.end is None:
            self.end = why
        self.uc.emu_stop()

    # --- registers ---
    def reg(self, name):
        return self.uc.reg_read(getattr(ux, "UC_X86_REG_" + name))

    def set(self, name, value):
        self.uc.reg_write(getattr(ux, "UC_X86_REG_" + name), value & 0xFFFF)

    def flag(self, bit, on):
        flags = self.reg("EFLAGS")
        self.uc.reg_write(ux.UC_X86_REG_EFLAGS, flags | bit if on else flags & ~bit)

    def string_at(self, segment, offset, end):
        out, at = bytearray(), segment * 16 + offset
        while (b := self.uc.mem_read(at, 1)[0]) != end:
            out.append(b)
            at += 1
        return bytes(out)

    # --- hooks ---
    def on_instruction(self, uc, address, size, _):
        self.executed += 1
        reason = self.judged.get(address, False)
        if reason is False:
            code = bytes(uc.mem_read(address, max(size, 1)))
            insn = next(self.md.disasm(code, address), None)
            reason = "no instruction" if insn is None else isa8086.Non8086Reason(insn)
            if reason:
                reason = "%s %s: %s" % (insn.mnemonic, insn.op_str, reason) if insn else reason
            self.judged[address] = reason
        if reason:
            self.fault = "%04X:%04X %s" % (self.reg("CS"), self.reg("IP"), reason)
            self.stop("fault")
        elif self.executed >= self.limit:
            self.stop("limit")

    def on_port_in(self, uc, port, size, _):
        if port in STATUS_PORTS:  # the CRT status: retrace and display alternate
            self.retrace ^= 1
            return self.retrace
        return 0xFF

    def on_port_out(self, uc, port, size, value, _):
        if port == MODE_CONTROL[self.adapter]:
            self.blink(bool(value & BLINK_BIT))
        elif port in MODE_CONTROL.values():
            self.stop("out to port %03Xh, which this PC's adapter lacks" % port)
        else:
            self.stop("out to port %03Xh" % port)

    # --- what bit 7 does ---
    def blink(self, on):
        if on != self.blinking:
            self.events.append("on" if on else "off")
        self.blinking = on

    def note(self, event):
        """A moment the program's blinking is looked at; the BIOS's copy must say it too."""
        copy = self.uc.mem_read(CRT_MODE_SETTING, 1)[0]
        self.copy_true = self.copy_true and bool(copy & BLINK_BIT) == self.blinking
        self.events.append("%s:%s" % (event, "on" if self.blinking else "off"))

    def on_interrupt(self, uc, number, _):
        # unicorn gives `int n` to this hook without the vector table: the
        # results go straight into the registers and flags.
        handler = {0x10: self.video, 0x16: self.keyboard, 0x1A: self.clock, 0x20: self.terminate,
                   0x21: self.dos}.get(number)
        if handler is None:
            self.stop("int %02Xh, which this PC lacks" % number)
        else:
            handler(self.reg("AX") >> 8, self.reg("AX") & 0xFF)

    def video(self, ah, al):
        s, bx, cx, dx = self.screen, self.reg("BX"), self.reg("CX"), self.reg("DX")
        if ah == 0x0F:
            self.set("AX", COLUMNS << 8 | MODE[self.adapter])
            self.set("BX", bx & 0xFF)
        elif ah == 0x10:
            # The palette functions are the EGA's and VGA's; a CGA's or MDA's BIOS returns from them untouched.
            if self.adapter == "vga" and al == 0x03 and bx & 0xFF <= 1:
                self.blink(bool(bx & 0xFF))
                copy = self.uc.mem_read(CRT_MODE_SETTING, 1)[0] & ~BLINK_BIT
                self.uc.mem_write(CRT_MODE_SETTING, bytes([copy | (BLINK_BIT if self.blinking else 0)]))
            elif self.adapter == "vga":
                self.stop("int 10h function 10%02Xh, which this BIOS lacks" % al)
        elif ah == 0x02:
            s.row, s.column = dx >> 8, dx & 0xFF
        elif ah == 0x03:
            self.set("DX", s.row << 8 | s.column)
            self.set("CX", 0x0607)
        elif ah == 0x09:
            s.write(al, bx & 0xFF, cx)
        elif ah == 0x0E:
            s.teletype(al)
        elif ah in (0x06, 0x07):
            s.scroll(cx >> 8, cx & 0xFF, dx >> 8, dx & 0xFF, al, bx >> 8, ah == 0x06)
        else:
            self.stop("int 10h function %02Xh, which this BIOS lacks" % ah)

    def keyboard(self, ah, al):
        if ah == 0x00:
            if not self.keys:
                self.stop("idle")
                return
            scan, char = self.keys.pop(0)
            self.set("AX", scan << 8 | char)
        elif ah == 0x01:
            if self.keys:
                scan, char = self.keys[0]
                self.set("AX", scan << 8 | char)
            self.flag(ZERO, not self.keys)
        else:
            self.stop("int 16h function %02Xh, which this BIOS lacks" % ah)

    def clock(self, ah, al):
        self.set("CX", self.ticks >> 16)
        self.set("DX", self.ticks)
        self.set("AX", 0)
        self.ticks += 1

    def terminate(self, ah, al):
        self.exit_code = 0
        self.note("end")
        self.stop("exit")

    def dos(self, ah, al):
        ds, dx, bx, cx = self.reg("DS"), self.reg("DX"), self.reg("BX"), self.reg("CX")
        failed = False
        if ah == 0x4C:
            self.exit_code = al
            self.note("end")
            self.stop("exit")
            return
        if ah == 0x09:
            for ch in self.string_at(ds, dx, ord("$")):
                self.screen.teletype(ch)
        elif ah == 0x4A:  # resizing the program's block, which starts at its prefix
            if self.reg("ES") == PSP_SEGMENT:
                self.program_end = min(PSP_SEGMENT + bx, self.memory_top)
        elif ah == 0x48:  # a block behind the program's and the ones taken before, each behind a header
            start = max([self.program_end] + [s + n for s, n in self.blocks]) + 1
            if start + bx > self.memory_top:
                self.set("BX", max(self.memory_top - start, 0))
                failed = True
            else:
                self.blocks.append((start, bx))
                self.set("AX", start)
        elif ah == 0x30:
            self.set("AX", self.dos_version[1] << 8 | self.dos_version[0])
        elif ah == 0x66 and al == 0x01:  # the global code page: BX active, DX the system's
            if self.dos_version < (3, 30):
                self.stop("int 21h function 66h, which DOS %d.%02d lacks" % self.dos_version)
                return
            if self.pc_codepage is None:
                failed = True
            else:
                self.set("BX", self.pc_codepage)
                self.set("DX", self.pc_codepage)
        elif ah == 0x02:
            self.screen.teletype(dx & 0xFF)
        elif ah == 0x42:
            if bx not in self.handles or al != 0:
                failed = True
            else:
                self.handles[bx][1] = cx << 16 | dx
                self.set("DX", cx)
                self.set("AX", dx)
        elif ah == 0x3F:
            if bx not in self.handles:
                failed = True
            else:
                name, at = self.handles[bx]
                part = bytes(self.files[name][at:at + cx])
                self.uc.mem_write(ds * 16 + dx, part)
                self.handles[bx][1] = at + len(part)
                self.set("AX", len(part))
        elif ah in (0x3C, 0x3D):
            name = self.string_at(ds, dx, 0).upper()
            if ah == 0x3C or name in self.files:
                self.files[name] = bytearray() if ah == 0x3C else self.files[name]
                handle = 5 + len(self.handles)
                self.handles[handle] = [name, 0]
                self.set("AX", handle)
            else:
                failed = True
        elif ah == 0x40:
            if bx not in self.handles:
                failed = True
            else:
                name, at = self.handles[bx]
                data = self.files[name]
                if cx == 0:  # a write of nothing cuts the file here
                    del data[at:]
                data[at:at + cx] = bytes(self.uc.mem_read(ds * 16 + dx, cx))
                self.handles[bx][1] = at + cx
                self.set("AX", cx)
        elif ah == 0x3E:
            failed = self.handles.pop(bx, None) is None
        elif ah == 0x4B:
            self.note("run")  # the command runs and returns at once
        else:
            self.stop("int 21h function %02Xh, which this DOS lacks" % ah)
        if failed:
            self.set("AX", 5)
        self.flag(CARRY, failed)


def CodePageOrNone(text):
    return None if text == "none" else int(text)


def Version(text):
    major, minor = text.split(".")
    return int(major), int(minor)


def Keys(text):
    return [tuple(int(part, 16) for part in pair.split(":")) for pair in text.split()]


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file")
    ap.add_argument("--keys", type=Keys, default=[])
    ap.add_argument("--model")
    ap.add_argument("--limit", type=int, default=50_000_000)
    ap.add_argument("--waiting", action="store_true")
    ap.add_argument("--memory", type=int, default=640)
    ap.add_argument("--show", action="store_true")
    ap.add_argument("--codepage", type=int, default=437, help="the document's code page, as the model shows it")
    ap.add_argument("--adapter", choices=sorted(VIDEO), default="vga")
    ap.add_argument("--blinking", help="the blinking events the run must go through, in order")
    ap.add_argument("--pc-codepage", type=CodePageOrNone, default=False,
                    help="the code page DOS reports as active (the document's unless told), or none: the call fails")
    ap.add_argument("--dos-version", type=Version, default=(5, 0), help="as DOS reports it: major.minor, 3.30")
    args = ap.parse_args()
    pc_codepage = args.codepage if args.pc_codepage is False else args.pc_codepage
    pc = Pc(args.file, args.keys, args.limit, args.memory, args.adapter, pc_codepage, args.dos_version)
    end = pc.run()
    print("%s: end %s after %d instructions, %d keys left" % (args.file, end, pc.executed, len(pc.keys)))
    if pc.fault:
        print("first instruction an 8086 does not have: " + pc.fault)
    else:
        print("every executed instruction is an 8086 instruction")
    same = True
    if args.show:
        for row in pc.screen.model_form(args.codepage)["rows"]:
            print(row.rstrip())
    if args.model:
        same = SameAsModel(pc.screen.model_form(args.codepage), json.load(open(args.model)))
    events = " ".join(pc.events)
    print("blinking: %s; the BIOS's copy of the mode-control register %s" %
          (events or "untouched", "told the truth" if pc.copy_true else "DID NOT tell the truth"))
    if args.blinking is not None:
        same = same and pc.copy_true and events == args.blinking
    return 0 if end == ("idle" if args.waiting else "exit") and not pc.fault and same else 1


def SameAsModel(traced, model):
    """Prints how the traced screen differs from the model's; True when it does not."""
    differences = [r for r in range(ROWS)
                   if traced["rows"][r] != model["rows"][r] or traced["attrs"][r] != model["attrs"][r]]
    for r in differences:
        print("row %d traced %r attrs %s" % (r, traced["rows"][r], traced["attrs"][r]))
        print("row %d model  %r attrs %s" % (r, model["rows"][r], model["attrs"][r]))
    if traced["cursor"] != model["cursor"]:
        print("cursor traced %s, model %s" % (traced["cursor"], model["cursor"]))
        differences.append("cursor")
    print("screen %s the model's" % ("DIFFERS from" if differences else "equals"))
    return not differences


if __name__ == "__main__":
    sys.exit(main())
