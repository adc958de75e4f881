#!/usr/bin/env python3
"""The static 8086 check of a DOS program: every instruction of its code
regions is one the 8086 has (isa8086.py).

usage: check-8086.py FILE --range START-END [--range START-END]...

FILE is an MZ executable whose load image starts at offset 100h of its
segment, as the DOS viewer's does (its CS names the program segment
prefix), or a memory image from 100h. Each range, in hex as loaded (END
exclusive), is decoded from its start to its end; bytes that decode as no
instruction, or an instruction that runs over the end, fail the check as a
non-8086 instruction does. Exit status 0 when all is 8086 code.
"""
import argparse
import sys

import isa8086

ORIGIN = 0x100


def LoadImage(path):
    """The bytes of the program as loaded from ORIGIN on."""
    data = open(path, "rb").read()
    if data[:2] != b"MZ":
        return data
    word = lambda at: int.from_bytes(data[at:at + 2], "little")
    size = word(4) * 512 - (512 - word(2) if word(2) else 0)
    return data[word(8) * 16:size]


def Range(text):
    start, end = (int(x, 16) for x in text.split("-"))
    if not ORIGIN <= start <= end:
        raise argparse.ArgumentTypeError("a range is START-END in hex, from 100h on")
    return start, end


def CheckRange(md, image, start, end):
    """The findings of one region: (address, what) for every fault."""
    findings, at, count = [], start, 0
    code = image[start - ORIGIN:end - ORIGIN]
    if len(code) != end - start:
        return [(start, "the range runs past the end of the image")], 0
    for insn in md.disasm(code, start):
        if insn.address + insn.size > end:
            break
        count += 1
        reason = isa8086.Non8086Reason(insn)
        if reason:
            findings.append((insn.address, "%s %s: %s" % (insn.mnemonic, insn.op_str, reason)))
        at = insn.address + insn.size
    if at != end:
        findings.append((at, "bytes %s decode as no whole instruction" % code[at - start:at - start + 6].hex(" ")))
    return findings, count


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file")
    ap.add_argument("--range", type=Range, action="append", required=True, dest="ranges")
    args = ap.parse_args()
    image = LoadImage(args.file)
    md = isa8086.Disassembler()
    faults, total = 0, 0
    for start, end in args.ranges:
        findings, count = CheckRange(md, image, start, end)
        total += count
        for address, what in findings:
            print("%s: %04Xh: %s" % (args.file, address, what))
        faults += len(findings)
    if faults:
        print("%s: %d findings: code an 8086 cannot run" % (args.file, faults))
        return 1
    print("%s: all %d instructions are 8086 instructions" % (args.file, total))
    return 0


if __name__ == "__main__":
    sys.exit(main())
