#!/usr/bin/env bash
# `selfshow simulate` from the outside: its JSON, its text form and its errors.
set -euo pipefail
selfshow=$1
work=$(mktemp -d) || { echo "FAIL: cannot make a work folder (is the disk full?)" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 - "$work" <<'PY'
import sys
d = sys.argv[1]
with open(f"{d}/plain.txt", "w") as f:
    for i in range(153):
        f.write(f"Line {i:03d} " + "\u2591" * (i % 20) + "\n")
with open(f"{d}/colour.txt", "w") as f:
    f.write("~4Etitle\nbody\n")
with open(f"{d}/command.txt", "w") as f:
    f.write("~/X{dir /w}\nbody\n")
with open(f"{d}/old.bin", "wb") as f:
    f.write(b"z" * 100)
with open(f"{d}/scroll.txt", "w") as f:
    f.write("~/S\n" + "line\n" * 60)
with open(f"{d}/lonecr.txt", "wb") as f:
    f.write(b"one\r\ntwo\rthree\r\n")
PY

json() { "$selfshow" simulate "$@" > "$work/out.json"; }
check() { python3 - "$work/out.json" "$@"; }

json "$work/plain.txt" --keys End
check <<'PY' || fail "End on 153 lines"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["end"] == "idle" and r["exit_code"] is None, r["end"]
assert r["rows"][1].startswith("Line 130") and r["rows"][23].startswith("Line 152"), r["rows"][1]
assert "Row=0131" in r["rows"][24]
assert r["state"]["TopLine"] == 130
assert len(r["rows"]) == 25 and all(len(row) == 80 for row in r["rows"])
assert len(r["attrs"]) == 25 and all(len(a) == 160 for a in r["attrs"])
assert "\u2591" in r["rows"][3] + r["rows"][5], "shade characters come back as their glyphs"
assert r["rows"][24][36:43] == "\u2191,\u2193,\u2192,\u2190"
for key in ("TopLine", "ColumnOffset", "TextAttribute", "DirectVideo", "InsertMode", "KeysRestricted",
            "HideText", "ScrollRequest", "QuitRequest", "PendingLabel", "SearchLength"):
    assert isinstance(r["state"][key], int), key
assert set(r["fields"]) == {"SearchField", "LineNumberField", "FileNameField"}
assert r["files"] == {} and r["runs"] == [] and isinstance(r["ticks"], int)
PY

json "$work/colour.txt"
check <<'PY' || fail "leading colour"
import json, sys
r = json.load(open(sys.argv[1]))
assert all(a == "4E" * 80 for a in r["attrs"][2:24]), r["attrs"][5]
assert r["state"]["TextAttribute"] == 0x4E
PY

json "$work/plain.txt" --keys Esc
check <<'PY' || fail "Esc"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["end"] == "exit" and r["exit_code"] == 0
assert r["attrs"][24] == "17" * 80 and r["rows"][24].strip() == ""
assert r["cursor"] == [23, 0]
PY

json "$work/plain.txt" --mode 4 --keys Esc
check <<'PY' || fail "mode 4"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["end"] == "exit" and r["exit_code"] == 0
assert r["stdout"] == "\u0007Wrong video mode, cannot display text\r\n", repr(r["stdout"])
PY

json "$work/plain.txt" --title "My Title" --status "Keys here" --colour 2a --keys "PgDn +5"
check <<'PY' || fail "settings"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["rows"][0].strip() == "My Title" and r["rows"][0].index("M") == 36
assert r["rows"][24].startswith("Keys here ") and "Row=0024" in r["rows"][24]
assert r["attrs"][1][:2] == "2A"
PY

# The environment replaces the default, the file exists and only opens: the
# text overwrites it and the rest is cut; the command runs at each redraw.
json "$work/command.txt" --env 'PATH=C:\' --env 'COMSPEC=D:\SH.COM' --file "OUT=$work/old.bin" --deny out \
  --keys 'Space "t" "OUT" Enter'
check <<'PY' || fail "environment, files and runs"
import base64, json, sys
r = json.load(open(sys.argv[1]))
assert r["end"] == "idle" and r["exit_code"] is None
assert r["runs"] == [{"program": "D:\\SH.COM", "tail": "/C dir /w"}] * 2, r["runs"]
assert list(r["files"]) == ["OUT"], r["files"]
assert base64.b64decode(r["files"]["OUT"]) == b"~/X{dir /w}\r\nbody\r\n", r["files"]
assert r["fields"]["FileNameField"] == "OUT"
assert r["stdout"].startswith("\r\nPress any key to continue.......  If you want"), repr(r["stdout"])
assert r["cursor"] == [1, 32], r["cursor"]
PY

json "$work/scroll.txt" --max-ticks 20
check <<'PY' || fail "tick budget"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["end"] == "budget" and r["exit_code"] is None and r["ticks"] == 21, (r["end"], r["ticks"])
PY

"$selfshow" simulate "$work/plain.txt" --format text --keys PgDn > "$work/out.txt"
[ "$(wc -l < "$work/out.txt")" -eq 25 ] || fail "text format has 25 rows"
grep -q '^Line 023' "$work/out.txt" || fail "text format shows the page"

# Usage errors and invalid documents: status 2 and one line naming the problem.
expect_error() {
  local pattern=$1; shift
  set +e
  "$selfshow" simulate "$@" > /dev/null 2> "$work/err"
  local status=$?
  set -e
  [ "$status" -eq 2 ] || fail "status $status for: $*"
  grep -q -- "$pattern" "$work/err" || fail "message for $* was: $(cat "$work/err")"
  [ "$(wc -l < "$work/err")" -eq 1 ] || fail "more than one line for $*: $(cat "$work/err")"
}
expect_error "line 2" "$work/lonecr.txt"
expect_error "unknown key" "$work/plain.txt" --keys "Escape"
expect_error "format" "$work/plain.txt" --format xml
expect_error "mode" "$work/plain.txt" --mode x
expect_error "no document" --keys Esc
expect_error "No such file" "$work/missing.txt"
expect_error "unknown option" "$work/plain.txt" --bogus 1
expect_error "NAME=VALUE" "$work/plain.txt" --env COMSPEC
expect_error "colour" "$work/plain.txt" --colour 123
expect_error "No such file" "$work/two"$'\n'"lines.txt"
# A text that only begins with the letters MZ is a text; a short binary with the signature is a broken image.
printf 'MZ is how this text begins\n' > "$work/mz.txt"
json "$work/mz.txt"
check <<'PY' || fail "a text beginning with MZ"
import json, sys
r = json.load(open(sys.argv[1]))
assert r["rows"][1].startswith("MZ is how this text begins"), r["rows"][1]
PY
printf 'MZ\0\0broken' > "$work/broken.exe"
expect_error "header" "$work/broken.exe"
echo "simulate CLI ok"
