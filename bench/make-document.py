#!/usr/bin/env python3
"""Writes the benchmark document: plain prose in lines of 40 to 79
characters, a labelled heading (~#1 to ~#9) every 90 lines, and the word
QUETZAL only in the last line, sized so that the text with CR LF line ends
and its line table fill a segment whose text starts at 1768h (59,544 bytes).
The output is the same on every run."""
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


if __name__ == "__main__":
    text = document()
    with open(sys.argv[1] if len(sys.argv) > 1 else "/dev/stdout", "w", newline="\n") as f:
        f.write(text)
