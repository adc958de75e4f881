#!/usr/bin/env bash
# `selfshow build --target windows` and `dos+windows` from the outside: the
# default names, the processor option, the tool reading the files back as the
# text they came from, and refusals that leave nothing behind.
set -euo pipefail
selfshow=$1
work=$(mktemp -d) || { echo "FAIL: cannot make a work folder (is the disk full?)" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for i in $(seq 0 60); do printf 'Line %02d of the document ~~ with words\n' "$i"; done > "$work/doc.txt"
printf '~#1a label\n~4Ein colour\n' >> "$work/doc.txt"
settings=(--title "On Windows" --colour 1E)

(cd "$work" && "$selfshow" build doc.txt --target windows "${settings[@]}") || fail "build windows"
(cd "$work" && "$selfshow" build doc.txt -o both.exe --target dos+windows "${settings[@]}") || fail "build dos+windows"
"$selfshow" build "$work/doc.txt" -o "$work/doc32.exe" --target windows --cpu i686 "${settings[@]}" || fail "build i686"
"$selfshow" build "$work/doc.txt" -o "$work/DOC.EXE" "${settings[@]}" || fail "build dos"
[ -x "$work/doc.exe" ] || fail "--target windows without -o: expected doc.exe, got $(ls "$work")"
[ -x "$work/both.exe" ] || fail "dos+windows: no both.exe"

# Each file shows, extracts and checks as the text does.
keys='PgDn Down F1 End Right "fline 4" Enter'
"$selfshow" simulate "$work/doc.txt" --keys "$keys" "${settings[@]}" > "$work/txt.json" || fail "simulate the text"
"$selfshow" extract "$work/doc.txt" > "$work/txt.extract" || fail "extract the text"
for file in doc.exe both.exe doc32.exe; do
  "$selfshow" simulate "$work/$file" --keys "$keys" > "$work/$file.json" || fail "simulate $file"
  cmp -s "$work/$file.json" "$work/txt.json" || { diff "$work/$file.json" "$work/txt.json" | head; fail "$file: simulate differs"; }
  "$selfshow" extract "$work/$file" | cmp -s - "$work/txt.extract" || fail "$file: extract differs"
  "$selfshow" check "$work/$file" > "$work/check.out" || fail "$file: check failed: $(cat "$work/check.out")"
  "$selfshow" screenshot "$work/$file" -o "$work/$file.png" || fail "$file: screenshot"
done

# The same text and settings give the same bytes.
"$selfshow" build "$work/doc.txt" -o "$work/again.exe" --target windows "${settings[@]}" || fail "build again"
cmp -s "$work/doc.exe" "$work/again.exe" || fail "windows: not reproducible"

# A copy cut short is refused, not shown.
head -c -30 "$work/doc.exe" > "$work/cut.exe"
if "$selfshow" simulate "$work/cut.exe" 2> "$work/err"; then fail "a cut file was accepted"; fi
grep -q "not a document image" "$work/err" || fail "cut file: message '$(cat "$work/err")'"

expect_refusal() {
  local what=$1 pattern=$2; shift 2
  if "$selfshow" build "$@" 2> "$work/err"; then fail "$what: accepted"; fi
  grep -q -- "$pattern" "$work/err" || fail "$what: message '$(cat "$work/err")' lacks '$pattern'"
}
expect_refusal "bad cpu" "x86-64 or i686" "$work/doc.txt" -o "$work/BAD.EXE" --target windows --cpu arm64
expect_refusal "cpu without windows" "--cpu is for" "$work/doc.txt" -o "$work/BAD.EXE" --cpu i686
[ ! -e "$work/BAD.EXE" ] || fail "a refused build left a file"
echo "windows build: ok"
