#!/usr/bin/env python3
"""What each key costs the DOS viewer, in instructions on the 8086 trace.

Builds a numbered text of each size given (KB) for DOS with `selfshow
build`, runs it on the emulated PC of tests/dos/trace-8086.py (which an
8088 runs the same instructions of) and prints, as Markdown, the
instructions to the first screen and those each key adds to it: PgDn, PgUp
back, Down, Up, End, Home from the end, N to the middle line, and a search
that finds the last line from the top. A document of up to about 59 KB is
the classic layout's; larger ones the large layout's. The figures are the
same on every run: the trace counts instructions, not time, and DOS's file
reads happen outside it.

    python3 bench/dos-keys.py --selfshow build/selfshow --sizes 50 400
"""
import argparse
import importlib.util
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TRACE = os.path.join(HERE, "..", "tests", "dos", "trace-8086.py")


def LoadTrace():
    sys.path.insert(0, os.path.dirname(TRACE))
    found = importlib.util.spec_from_file_location("trace8086", TRACE)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


def NumberedText(kilobytes):
    lines, size = [], 0
    while size < kilobytes * 1024 - 40:
        line = "Line %d of the numbered text, some words\n" % len(lines)
        lines.append(line)
        size += len(line)
    lines.append("the last line\n")
    return "".join(lines), len(lines)


# Scan and character codes as the BIOS gives them.
KEYS = {"PgDn": "51:00", "PgUp": "49:00", "Down": "50:00", "Up": "48:00", "End": "4F:00", "Home": "47:00",
        "Enter": "1C:0D", "f": "21:66", "n": "31:6E"}


def Typed(text):
    return " ".join("00:%02X" % ord(c) for c in text)


def Instructions(trace, path, keys):
    pc = trace.Pc(path, trace.Keys(keys), 2_000_000_000)
    end = pc.run()
    if end != "idle" or pc.fault:
        raise SystemExit("%s: the run ended %s %s" % (path, end, pc.fault or ""))
    return pc.executed


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--selfshow", required=True)
    ap.add_argument("--sizes", type=int, nargs="+", default=[50, 400])
    args = ap.parse_args()
    trace = LoadTrace()
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for kilobytes in args.sizes:
            text, lines = NumberedText(kilobytes)
            source = os.path.join(folder, "t%d.txt" % kilobytes)
            program = os.path.join(folder, "T%d.EXE" % kilobytes)
            open(source, "w").write(text)
            subprocess.run([args.selfshow, "build", source, "-o", program], check=True, stderr=subprocess.DEVNULL)
            first = Instructions(trace, program, "")
            cost = lambda keys: Instructions(trace, program, keys) - first
            end = cost(KEYS["End"])
            steps = [
                ("PgDn", cost(KEYS["PgDn"])),
                ("PgUp", cost(KEYS["PgDn"] + " " + KEYS["PgUp"]) - cost(KEYS["PgDn"])),
                ("Down", cost(KEYS["Down"])),
                ("Up", cost(KEYS["Down"] + " " + KEYS["Up"]) - cost(KEYS["Down"])),
                ("End", end),
                ("Home", cost(KEYS["End"] + " " + KEYS["Home"]) - end),
                ("N to the middle", cost(" ".join([KEYS["n"], Typed(str(lines // 2)), KEYS["Enter"]]))),
                ("search to the end", cost(" ".join([KEYS["f"], Typed("the last line"), KEYS["Enter"]]))),
            ]
            rows.append((kilobytes, len(text) + lines, lines, os.path.getsize(program), first, steps))
    print("| text | lines | file | first screen | " + " | ".join(name for name, _ in rows[0][5]) + " |")
    print("|---" * (4 + len(rows[0][5])) + "|")
    for kilobytes, stored, lines, size, first, steps in rows:
        print("| %d KB (%s bytes stored) | %s | %s | %s | " % (kilobytes, format(stored, ","), format(lines, ","),
                                                             format(size, ","), format(first, ","))
              + " | ".join(format(n, ",") for _, n in steps) + " |")


if __name__ == "__main__":
    main()
