#!/usr/bin/env bash
# `selfshow build` from the outside: the DOS file, what simulate makes of it,
# the output names of --target both, and refusals that leave nothing behind.
set -euo pipefail
selfshow=$1
work=$(mktemp -d) || { echo "FAIL: cannot make a work folder (is the disk full?)" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for i in $(seq 0 152); do printf 'Line %03d of the document, %*s|\n' "$i" $((i % 50)) ""; done > "$work/doc.txt"
printf '~4Ecoloured\n~#1label\n' >> "$work/doc.txt"

"$selfshow" build "$work/doc.txt" -o "$work/DOC.EXE" --title "Title" --status "Status" --colour 1E ||
  fail "build"
[ "$(head -c 2 "$work/DOC.EXE")" = MZ ] || fail "no MZ signature"

# The file shows what the text shows, with the same settings.
keys='PgDn Down F1 End Right'
"$selfshow" simulate "$work/DOC.EXE" --keys "$keys" > "$work/exe.json" || fail "simulate the file"
"$selfshow" simulate "$work/doc.txt" --keys "$keys" --title "Title" --status "Status" --colour 1E \
  > "$work/txt.json" || fail "simulate the text"
cmp -s "$work/exe.json" "$work/txt.json" || { diff "$work/exe.json" "$work/txt.json" | head; fail "simulate differs"; }

# The same text and settings give the same bytes; the default name is TEXT's with .EXE.
cp "$work/doc.txt" "$work/again.txt"
(cd "$work" && "$selfshow" build again.txt --title "Title" --status "Status" --colour 1E) || fail "build again"
cmp -s "$work/DOC.EXE" "$work/again.EXE" || fail "not reproducible"

# --target both: OUT with .EXE for DOS, without extension for this system.
"$selfshow" build "$work/doc.txt" -o "$work/both.exe" --target both || fail "build both"
[ -s "$work/both.EXE" ] && [ -x "$work/both" ] || fail "both: expected both.EXE and both, got $(ls "$work")"

# Refusals: a usage error, a lone CR, a text too large for DOS; no output and no temporary file remain.
expect_refusal() {
  local what=$1 pattern=$2; shift 2
  if "$selfshow" build "$@" 2> "$work/err"; then fail "$what: accepted"; fi
  grep -q -- "$pattern" "$work/err" || fail "$what: message '$(cat "$work/err")' lacks '$pattern'"
}
printf 'one\r\ntwo\rthree\r\n' > "$work/lonecr.txt"
head -c 60000 /dev/zero | tr '\0' 'x' > "$work/large.txt"
for i in $(seq 11000); do printf '%063d\n' "$i"; done > "$work/huge.txt"
mkdir "$work/folder.exe"; : > "$work/err"
before=$(ls -A "$work")
expect_refusal "unknown option" "unknown option" "$work/doc.txt" --bogus 1
expect_refusal "bad target" "dos, native, both, html, all, windows or dos+windows" "$work/doc.txt" --target vax
# --native-cpu names the native file's processor and is for the targets that write one.
expect_refusal "unknown native cpu" "--native-cpu must be x86-64 or aarch64, not 'i686'" "$work/doc.txt" --target native --native-cpu i686
expect_refusal "native cpu without native" "--native-cpu is for --target native, both and all" "$work/doc.txt" --native-cpu aarch64
expect_refusal "native cpu with windows" "--native-cpu is for" "$work/doc.txt" --target windows --native-cpu x86-64
expect_refusal "lone CR" "CR without" "$work/lonecr.txt" -o "$work/LONECR.EXE"
expect_refusal "too large for DOS" "a PC has at most 640 KB" "$work/huge.txt" -o "$work/HUGE.EXE"
# --force lifts no memory limit, so the refusal does not offer it.
! grep -q -- "--force" "$work/err" || fail "too large for DOS: the refusal offers --force: $(cat "$work/err")"
# The writer's temporary (OUT.XXXXXX beside OUT) cannot take the place of a folder.
expect_refusal "output is a folder" "folder.exe" "$work/doc.txt" -o "$work/folder.exe"
# --force builds over the check's errors, never over these: a lone CR (the
# line would show "first" and hide the rest), a text too large for the file,
# an output that is a folder. Each target refuses them with --force too.
expect_refusal "too large for DOS, --force" "a PC has at most 640 KB" "$work/huge.txt" -o "$work/HUGE.EXE" --force
for target in dos native both html windows dos+windows all; do
  expect_refusal "lone CR, --force, $target" "CR without" "$work/lonecr.txt" -o "$work/LONECR.EXE" --target "$target" --force
  case "$target" in both|all) continue ;; esac  # OUT names no one file of theirs
  expect_refusal "output is a folder, --force, $target" "folder.exe" "$work/doc.txt" -o "$work/folder.exe" --target "$target" --force
done
[ "$(ls -A "$work")" = "$before" ] || fail "a refused build left files: $(ls -A "$work")"
[ -z "$(ls -A "$work/folder.exe")" ] || fail "a refused build wrote into the folder"
# A text past one segment builds the large layout, names the memory it needs and reads back.
"$selfshow" build "$work/large.txt" -o "$work/LARGE.EXE" 2> "$work/err" || fail "build large: $(cat "$work/err")"
grep -q "LARGE.EXE needs 65 KB of free conventional memory on DOS" "$work/err" || fail "large: $(cat "$work/err")"
"$selfshow" extract "$work/LARGE.EXE" | cmp -s - <(tr -d '\n' < "$work/large.txt"; printf '\r\n') || fail "large: extract differs"
"$selfshow" check "$work/LARGE.EXE" > "$work/out" || fail "large: check: $(cat "$work/out")"
"$selfshow" simulate "$work/LARGE.EXE" --keys End --format text | grep -q "End,Row=0000001,Col=001" ||
  fail "large: simulate: $("$selfshow" simulate "$work/LARGE.EXE" --format text | tail -1)"
"$selfshow" "$work/LARGE.EXE" < /dev/null | grep -q "^xxxxxxxx" || fail "large: view shows no text"
echo "dos build: ok"
