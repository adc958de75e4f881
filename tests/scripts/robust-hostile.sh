#!/usr/bin/env bash
# Hostile images through `selfshow simulate`: a file whose line count lies is
# refused with exit status 2 and the broken invariant on standard error; a
# built file that fills its segment loads and pages.
set -euo pipefail
selfshow=$1
work=$(mktemp -d) || { echo "FAIL: cannot make a work folder (is the disk full?)" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A small document built to a DOS file.
python3 - "$work" <<'PY'
import sys
d = sys.argv[1]
with open(f"{d}/small.txt", "w") as f:
    f.write("one\ntwo\nthree\n")
PY
"$selfshow" build "$work/small.txt" -o "$work/small.exe" >/dev/null

# The LineCount field sits two bytes behind DocumentLength; find the pair
# (length of "one\r\ntwo\r\nthree\r\n" = 17, 4 entries) in the file and lie.
python3 - "$work" <<'PY'
import struct, sys
d = sys.argv[1]
data = bytearray(open(f"{d}/small.exe", "rb").read())
at = data.find(struct.pack("<HH", 17, 4))
assert at > 0, "header fields not found"
data[at + 2:at + 4] = struct.pack("<H", 5)
open(f"{d}/lying.exe", "wb").write(data)
PY
status=0
"$selfshow" simulate "$work/lying.exe" > /dev/null 2> "$work/err" || status=$?
[ "$status" -eq 2 ] || fail "a lying LineCount gave exit status $status"
grep -q "line table entry does not match the text" "$work/err" || fail "message: $(cat "$work/err")"
[ "$(wc -l < "$work/err")" -eq 1 ] || fail "more than one line on standard error"

# The most 30-byte lines, in steps of 50, that still build in one segment
# (the classic layout's record, SsV2; more take the large layout): within
# 1,600 bytes of a full segment. Its last page, then one back and one down.
lines=1000
while python3 -c "
import sys
n = int(sys.argv[1])
with open(sys.argv[2], 'w') as f:
    for i in range(n): f.write('line %05d of the largest one\n' % i)
" $((lines + 50)) "$work/full.txt" && "$selfshow" build "$work/full.txt" -o "$work/full.exe" >/dev/null 2>&1 &&
  [ "$(head -c 70 "$work/full.exe" | tail -c 4)" = SsV2 ]; do
  lines=$((lines + 50))
done
python3 -c "
import sys
with open(sys.argv[2], 'w') as f:
    for i in range(int(sys.argv[1])): f.write('line %05d of the largest one\n' % i)
" "$lines" "$work/full.txt"
"$selfshow" build "$work/full.txt" -o "$work/full.exe" >/dev/null
"$selfshow" simulate "$work/full.exe" --keys "End PgUp Down" > "$work/out.json"
python3 - "$work/out.json" "$lines" <<'PY' || fail "a full file does not page"
import json, sys
r = json.load(open(sys.argv[1]))
lines = int(sys.argv[2])
assert r["end"] == "idle", r["end"]
assert r["state"]["TopLine"] == lines - 23 - 23 + 1, r["state"]["TopLine"]
assert r["rows"][1].startswith("line %05d" % (lines - 45)), r["rows"][1]
PY
echo "hostile images: refused with the invariant; a full file of $lines lines pages"
