#!/usr/bin/env python3
"""Checks the tree's layering from its includes: a core layer includes only
itself and the layers before it, never a back end or the tool; a back end
never includes the tool. Usage: layering-check.py ROOT LAYER..."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
layers = sys.argv[2:]
include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/', re.M)
faults = []


def includes(folder):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix in (".h", ".cpp", ".S"):
            for top in include.findall(path.read_text(errors="replace")):
                yield path.relative_to(root), top


for rank, layer in enumerate(layers):
    allowed = set(layers[: rank + 1])
    for path, top in includes(layer):
        if top not in allowed:
            faults.append(f"{path}: the {layer} layer includes {top}/")
for path, top in includes("backends"):
    if top == "tool":
        faults.append(f"{path}: a back end includes the tool")

if faults:
    print("\n".join(faults), file=sys.stderr)
    sys.exit(1)
print(f"layering holds ({len(layers)} core layers)")
