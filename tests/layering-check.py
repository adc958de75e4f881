#!/usr/bin/env python3
"""Checks the tree's layering from its includes. Core: a core layer includes
only itself and the layers before it, never a back end or the tool; a back end
never includes the tool. Tool (--tool): a folder of tool/ includes only itself
and the folders before it, and its CMakeLists.txt uses only those.
Usage: layering-check.py ROOT LAYER... | layering-check.py ROOT --tool FOLDER..."""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
faults = []


def includes(folder):
    for path in sorted((root / folder).rglob("*")):
        if path.suffix in (".h", ".cpp", ".S"):
            for name in include.findall(path.read_text(errors="replace")):
                yield path.relative_to(root), name


def check_core(layers):
    for rank, layer in enumerate(layers):
        allowed = set(layers[: rank + 1])
        for path, name in includes(layer):
            top = name.split("/")[0]
            if "/" in name and top not in allowed:
                faults.append(f"{path}: the {layer} layer includes {top}/")
    for path, name in includes("backends"):
        if name.startswith("tool/"):
            faults.append(f"{path}: a back end includes the tool")
    return f"layering holds ({len(layers)} core layers)"


def check_tool(folders):
    uses = re.compile(r"\bUSES\s+((?:[a-z]+\s+)*?)(?:APART|LINKS|SOURCES|\))")
    for path, name in includes("tool"):
        parts = path.parts
        if len(parts) < 3:
            faults.append(f"{path}: outside the tool's folders")
            continue
        folder = parts[1]
        # A folder outside the order (a generator of the core's tables) uses none of the tool.
        allowed = set(folders[: folders.index(folder) + 1]) if folder in folders else set()
        if name.startswith("tool/"):
            used = name.split("/")
            if len(used) < 3:
                faults.append(f"{path}: includes {name}, which is in no folder")
            elif used[1] not in allowed:
                faults.append(f"{path}: the {folder} folder includes {used[1]}/")
    for rank, folder in enumerate(folders):
        cmake = root / "tool" / folder / "CMakeLists.txt"
        for listed in uses.findall(cmake.read_text()) if cmake.exists() else []:
            for used in listed.split():
                if used not in folders[:rank]:
                    faults.append(f"{cmake.relative_to(root)}: the {folder} folder uses {used}")
    return f"the tool's layering holds ({len(folders)} folders)"


if sys.argv[2:3] == ["--tool"]:
    said = check_tool(sys.argv[3:])
else:
    said = check_core(sys.argv[2:])
if faults:
    print("\n".join(faults), file=sys.stderr)
    sys.exit(1)
print(said)
