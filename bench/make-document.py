#!/usr/bin/env python3
"""Writes the benchmark document: plain prose in lines of 40 to 79
characters, a labelled heading (~#1 to ~#9) every 90 lines, and the word
QUETZAL only in the last line, sized so that the text with CR LF line ends
and its line table fill a segment whose text starts at 1768h (59,544 bytes).
The output is the same on every run.

With --lines N it writes N lines of the same kind instead, the last holding
QUETZAL, whatever their size (290,000 make some 16 MB, the large benchmark).

With --image OUT.EXE it also writes the document as an image file of the
fixed layout (text at 1768h), which the viewer reads as it is."""
import random
import sys

ROOM = 0x10000 - 0x1768  # text with CR LF plus two bytes per line table entry
WORDS = ("the viewer pages through a document line by line and scrolls it sideways "
         "in steps of twenty columns while the status line shows where the reader "
         "stands and every search goes on from the line below the top").split()


def lines():
    rng = random.Random(7)
    number = 0
    while True:
        if number % 90 == 0:
            yield "~#%d Section %d" % (number // 90 % 9 + 1, number // 90 + 1)
        else:
            width = rng.randint(40, 79)
            words = []
            while len(" ".join(words)) < width:
                words.append(rng.choice(WORDS))
            yield " ".join(words)[:width].rstrip()
        number += 1


def document():
    out, used = [], 2  # the table's first entry
    for line in lines():
        cost = len(line) + 2 + 2  # CR LF and its table entry
        if used + cost > ROOM - 80:
            break
        out.append(line)
        used += cost
    last = "the end: QUETZAL "
    last += "." * (ROOM - used - 4 - len(last))
    out.append(last)
    return "\n".join(out) + "\n"


def numbered(count):
    out = []
    for line in lines():
        if len(out) == count - 1:
            break
        out.append(line)
    out.append("the end: QUETZAL")
    return "\n".join(out) + "\n"


def image(text):
    """MZ header, the fixed layout's settings and header fields, the text and its table."""
    import struct
    data = text.replace("\n", "\r\n").encode("ascii")
    start = 0x1768
    table = [start] + [start + i + 1 for i, b in enumerate(data) if b == 0x0A]
    segment = bytearray(start + len(data) + 2 * len(table))
    segment[0x100D] = 0x1F
    segment[0x100E:0x100E + 119] = b"Esc=Quit F=Find C=Cont PgUp PgDn Home End".ljust(119)
    segment[0x1095 + 30:0x1095 + 48] = b"benchmark document"
    segment[0x11D7:0x11DD] = struct.pack("<HHH", len(data), len(table), start + len(data))
    segment[start:start + len(data)] = data
    segment[start + len(data):] = struct.pack("<%dH" % len(table), *table)
    module = bytes(segment[0x100:])
    size = 64 + len(module)
    paragraphs = (len(module) + 15) // 16
    header = struct.pack("<2s13H", b"MZ", size % 512, (size + 511) // 512, 0, 4, 0x1000 - paragraphs,
                         0xFFFF, 0xFFF0, 0xFFFE, 0, 0x100, 0xFFF0, 0x40, 0).ljust(64, b"\0")
    return header + module


if __name__ == "__main__":
    args = sys.argv[1:]
    text = document()
    if len(args) >= 2 and args[0] == "--lines":
        text = numbered(int(args[1]))
        args = args[2:]
    if len(args) >= 2 and args[-2] == "--image":
        with open(args[-1], "wb") as f:
            f.write(image(text))
        args = args[:-2]
    with open(args[0] if args else "/dev/stdout", "w", newline="\n") as f:
        f.write(text)
