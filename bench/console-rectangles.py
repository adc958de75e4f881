#!/usr/bin/env python3
"""The cells the Windows viewer sends for each key: it writes the smallest
rectangle that holds every cell changed since the last paint, once per key
(the paint comes when the viewer waits for the next one). The screens come
from `selfshow simulate`, one run per key script prefix.

    python3 bench/console-rectangles.py build/selfshow bench/document.txt
"""
import json
import subprocess
import sys

KEYS = ["Down", "Up", "PgDn", "PgUp", "Right", "Left", "End", "Home", '"f"', '"Q"', "Enter", "F9", "Esc"]
CHAR_INFO_BYTES = 4  # a UTF-16 character and an attribute word


def screen(selfshow, document, keys):
    out = subprocess.run([selfshow, "simulate", document, "--keys", " ".join(keys)], check=True,
                         capture_output=True, text=True).stdout
    state = json.loads(out)
    return [(row, state["attrs"][r]) for r, row in enumerate(state["rows"])]


def changed_rectangle(before, after):
    cells = [(r, c) for r in range(25) for c in range(80)
             if before[r][0][c] != after[r][0][c] or before[r][1][2 * c:2 * c + 2] != after[r][1][2 * c:2 * c + 2]]
    if not cells:
        return 0, 0
    rows = [r for r, _ in cells]
    columns = [c for _, c in cells]
    return max(rows) - min(rows) + 1, max(columns) - min(columns) + 1


def main():
    selfshow, document = sys.argv[1], sys.argv[2]
    print("| key | rectangle | cells | bytes |\n|---|---|---|---|")
    before = screen(selfshow, document, [])
    print(f"| first screen | 25 × 80 | 2000 | {2000 * CHAR_INFO_BYTES} |")
    for i in range(len(KEYS)):
        after = screen(selfshow, document, KEYS[:i + 1])
        height, width = changed_rectangle(before, after)
        print(f"| {KEYS[i]} | {height} × {width} | {height * width} | {height * width * CHAR_INFO_BYTES} |")
        before = after


if __name__ == "__main__":
    main()
