#!/usr/bin/env bash
# Compiles the core exactly as a freestanding build does, with no hosted
# header in reach, and checks that it needs nothing from a runtime but the
# memory helpers every freestanding target provides.
set -euo pipefail
cxx=$1; src=$2; generated=$3; out=$4; shift 4
mkdir -p "$out"
builtin=$("$cxx" -print-file-name=include)
flags=(-std=c++20 -ffreestanding -fno-exceptions -fno-rtti -fno-asynchronous-unwind-tables
       -nostdinc -nostdinc++ -isystem "$builtin" -I "$src" -I "$generated" -Os -Wall -Wextra -Wpedantic -Werror)
objects=()
for file in "$@"; do
  obj="$out/$(basename "${file%.cpp}").o"
  "$cxx" "${flags[@]}" -c "$file" -o "$obj"
  objects+=("$obj")
done
ld -r -o "$out/core.o" "${objects[@]}"
# nm must succeed; only the filter may find nothing.
symbols=$(nm -u "$out/core.o")
undefined=$(awk '{print $2}' <<<"$symbols" | { grep -vxE 'memcpy|memset|memmove' || true; })
if [ -n "$undefined" ]; then
  echo "the core needs symbols a freestanding build does not have:" >&2
  echo "$undefined" >&2
  exit 1
fi
echo "core builds freestanding (${#objects[@]} files)"
